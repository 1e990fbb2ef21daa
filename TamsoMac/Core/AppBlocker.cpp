#include "TamsoMac/Core/AppBlocker.h"

#include "TamsoMac/Core/HardModeWatchdog.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/MacTokenSyncQueue.h"
#include "TamsoMac/Core/SocialSelection.h"
#include "TamsoMac/Core/TokenLedger.h"
#include "TamsoMac/Helpers/Saturating.h"
#include "platform/Clock.h"
#include "platform/Notifications.h"
#include "platform/Platform.h"
#include "platform/SharedInstances.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

AppBlocker::AppBlocker()
{
    loadState();

    // Views showing the balance read it again whenever the link, or what the link mirrors, changes.
    MacAccountManager *account = MacAccountManager::shared();
    connect(account, &MacAccountManager::linkedUidChanged, this, &AppBlocker::changed);
    connect(account, &MacAccountManager::mirrorChanged, this, &AppBlocker::changed);
    // ... and whenever the outbox settles or drops what it still owed.
    connect(MacTokenSyncQueue::shared(), &MacTokenSyncQueue::opsChanged, this, &AppBlocker::changed);

    // Timers do not run while the machine sleeps; a session that ended meanwhile completes on waking.
    connect(&Platform::workspace(), &Workspace::didWake, this, &AppBlocker::resyncHardTimerAfterWake);

    BlockedSiteHandler::setCurrent(this);
    startObserving();

    // A site the user adds by hand during a session is blocked in that session at once.
    SocialSelection::BlockerLink link;
    link.currentMode = [this] { return m_currentMode; };
    link.blockDomain = [this](const QString &domain) {
        SoftBlockConfig config = m_softConfig;
        config.blockedDomains.insert(domain);
        changeSoftConfig(config);
        saveState();
    };
    SocialSelection::shared()->setBlockerLink(this, std::move(link));
}

AppBlocker::~AppBlocker()
{
    if (&BlockedSiteHandler::current() == this)
        BlockedSiteHandler::setCurrent(nullptr);
}

AppBlocker *AppBlocker::shared()
{
    return SharedInstances::get<AppBlocker>();
}

void AppBlocker::loadState()
{
    UserDefaults *defaults = UserDefaults::standard();

    if (const auto mode = defaults->load<FocusMode>(
            modeKey,
            [](const QVariant &v) { return focusModeFromRawValue(UserDefaults::toText(v).value_or(QString())); },
            QStringLiteral("awareness")))
        m_currentMode = *mode;

    if (auto config = defaults->load<SoftBlockConfig>(
            softKey,
            [](const QVariant &v) { return SoftBlockConfig::decode(UserDefaults::toData(v).value_or(QByteArray())); },
            QStringLiteral("the default soft-block settings")))
        m_softConfig = std::move(*config);

    if (auto session = defaults->load<HardBlockSession>(
            hardKey,
            [](const QVariant &v) { return HardBlockSession::decode(UserDefaults::toData(v).value_or(QByteArray())); },
            QStringLiteral("no hard session"))) {
        const QDateTime now = Clock::current().now();
        if (session->startDate <= now && now < session->endDate) {
            m_hardSession = std::move(*session);
            armHardTimer();
            // After a reboot, or the application and its watchdog killed together, nothing
            // guards the session any more: as at its start, the status file and the agent.
            HardModeWatchdog::writeStatus(m_hardSession->endDate);
            HardModeWatchdog::ensureAgentInstalled();
        } else if (now >= session->endDate) {
            // It ended while the application was not running: settle it right after start-up.
            m_hardSession = std::move(*session);
            Scheduler::current().post(this, [this] { completeHard(); });
        }
        // A start that lies ahead means the clock was set back: such a session is not restored.
    }

    // No balance is below 0; one that is (an older fault, or a hand) counts as none.
    if (const auto balance = defaults->load<qint64>(
            balanceKey,
            [](const QVariant &v) {
                const std::optional<qint64> n = UserDefaults::toInteger(v);
                return n && *n >= 0 ? n : std::nullopt;
            },
            QStringLiteral("0")))
        m_tokenBalance = *balance;

    // A balance from before the ledger existed gets one entry that explains it. A ledger that was
    // stored but could not be read is no such thing: its entries are kept aside, not made up anew.
    TokenLedger *ledger = TokenLedger::shared();
    if (m_tokenBalance >= 1 && !ledger->wasStored() && defaults->boolValue(hasClaimedEverKey)) {
        ledger->record(m_tokenBalance, QStringLiteral("Welcome bonus"), QStringLiteral("tamso"),
                       MacTokenTransaction::TxType::earned);
    }
}

void AppBlocker::saveState()
{
    UserDefaults *defaults = UserDefaults::standard();
    defaults->set(modeKey, rawValue(m_currentMode));

    const QByteArray soft = m_softConfig.encode();
    if (!soft.isEmpty())
        defaults->set(softKey, soft);

    const QByteArray hard = m_hardSession ? m_hardSession->encode() : QByteArray();
    if (hard.isEmpty())
        defaults->remove(hardKey);
    else
        defaults->set(hardKey, hard);

    defaults->set(balanceKey, QVariant::fromValue<qint64>(m_tokenBalance));

    const QDateTime now = Clock::current().now();
    if (m_hardSession && m_hardSession->startDate <= now && now < m_hardSession->endDate)
        HardModeWatchdog::writeStatus(m_hardSession->endDate);
    else
        HardModeWatchdog::writeStatus(std::nullopt);
}

QDateTime AppBlocker::addSecondsClamped(const QDateTime &moment, qint64 seconds)
{
    constexpr qint64 kLimit = qint64(100) * 366 * 24 * 3600;
    return moment.addSecs(std::clamp(seconds, -kLimit, kLimit));
}

void AppBlocker::setSoftConfig(const SoftBlockConfig &config)
{
    changeSoftConfig(config);
}

void AppBlocker::setTokenBalance(qint64 balance)
{
    changeTokenBalance(balance);
}

qint64 AppBlocker::effectiveBalance() const
{
    const MacAccountManager *account = MacAccountManager::shared();
    const std::optional<QString> uid = account->linkedUid();
    if (!uid)
        return m_tokenBalance;
    const qint64 mirrored = account->mirror() ? account->mirror()->tokenBalance : 0;
    const qint64 pending = MacTokenSyncQueue::shared()->pendingDebitTotal(uid);
    return std::max<qint64>(0, Saturating::subtract(mirrored, pending));
}

bool AppBlocker::isBalanceSyncing() const
{
    const MacAccountManager *account = MacAccountManager::shared();
    return account->linkedUid().has_value() && !account->mirror().has_value();
}

void AppBlocker::setCurrentMode(FocusMode mode)
{
    if (m_currentMode == mode)
        return;
    m_currentMode = mode;
    emit currentModeChanged();
    emit changed();
}

void AppBlocker::setHardSession(const std::optional<HardBlockSession> &session)
{
    if (m_hardSession == session)
        return;
    m_hardSession = session;
    emit hardSessionChanged();
    emit changed();
}

void AppBlocker::changeTokenBalance(qint64 balance)
{
    if (m_tokenBalance == balance)
        return;
    m_tokenBalance = balance;
    emit tokenBalanceChanged();
    emit changed();
}

void AppBlocker::changeSoftConfig(const SoftBlockConfig &config)
{
    if (m_softConfig == config)
        return;
    m_softConfig = config;
    emit softConfigChanged();
    emit changed();
}

QString AppBlocker::appDisplayName(const QString &bundleId, const std::optional<QString> &fallback) const
{
    if (const auto name = m_softConfig.blockedAppNames.constFind(bundleId); name != m_softConfig.blockedAppNames.cend())
        return *name;
    if (m_hardSession) {
        const auto &names = m_hardSession->blockedAppNames;
        if (const auto name = names.constFind(bundleId); name != names.cend())
            return *name;
    }
    return fallback.value_or(bundleId);
}

void AppBlocker::showNotification(const QString &title, const QString &body)
{
    Scheduler::current().post(this, [title, body] { Platform::notifications().post(title, body); });
}

void AppBlocker::hideBlockedApps(const QSet<QString> &bundleIds)
{
    Workspace &workspace = Platform::workspace();
    const QList<RunningApplication> running = workspace.runningApplications();
    for (const RunningApplication &application : running) {
        if (bundleIds.contains(application.bundleId))
            workspace.hide(application);
    }
}

QSet<QString> AppBlocker::allBlockedDomains() const
{
    return m_softConfig.allBlockedDomains();
}
