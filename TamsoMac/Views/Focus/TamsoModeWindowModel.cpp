#include "TamsoMac/Views/Focus/TamsoModeWindowModel.h"

#include <QDateTime>

#include <algorithm>

#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/SocialSelection.h"
#include "TamsoMac/Helpers/NumberFormat.h"
#include "TamsoMac/Helpers/Saturating.h"
#include "TamsoMac/Helpers/TextFormat.h"

namespace {

const QString kSocialCategory = QStringLiteral("Social");

} // namespace

qint64 TamsoModeWindowModel::tier(double p, qint64 minimum, qint64 maximum, qint64 step, qint64 balance)
{
    const qint64 share = Saturating::truncate(p * double(balance));
    const qint64 stepped = share / step * step;
    return std::max(minimum, std::min(stepped, maximum));
}

QList<qint64> TamsoModeWindowModel::softCostTiers(qint64 balance)
{
    return {tier(0.01, 100, 1000, 10, balance), tier(0.02, 200, 3000, 10, balance), tier(0.05, 500, 8000, 10, balance)};
}

QList<qint64> TamsoModeWindowModel::hardStakeTiers(qint64 balance)
{
    return {tier(0.05, 500, 5000, 50, balance), tier(0.10, 1000, 15000, 50, balance),
            tier(0.20, 2500, 50000, 50, balance)};
}

qint64 TamsoModeWindowModel::softCostCap(qint64 balance)
{
    return balance < 20 ? 10 : balance / 2;
}

qint64 TamsoModeWindowModel::hardStakeMax(qint64 balance)
{
    return std::max(hardStakeMin, balance);
}

QString TamsoModeWindowModel::formatDuration(qint64 minutes)
{
    if (minutes <= 59)
        return tamsoText(QStringLiteral("%lldm"), minutes);
    if (minutes % 60 != 0)
        return tamsoText(QStringLiteral("%lldh %lldm"), minutes / 60, minutes % 60);
    return tamsoText(QStringLiteral("%lldh"), minutes / 60);
}

QString TamsoModeWindowModel::balanceLine(qint64 balance, bool syncing)
{
    if (syncing)
        return tamsoText(QStringLiteral("syncing your balance…"));
    return tamsoText(QStringLiteral("%@ tokens balance"), thinSpaced(balance));
}

QString TamsoModeWindowModel::escalationHint(qint64 cost)
{
    return tamsoText(QStringLiteral("each open costs ×2 more: %@ → %@ → %@…"), thinSpaced(cost),
                     thinSpaced(Saturating::multiply(cost, 2)), thinSpaced(Saturating::multiply(cost, 4)));
}

bool TamsoModeWindowModel::Choice::selectPreset(qint64 preset)
{
    const Choice before = *this;
    value = preset;
    isCustom = false;
    return *this != before;
}

bool TamsoModeWindowModel::Choice::setCustom(qint64 newCustom)
{
    const Choice before = *this;
    custom = newCustom;
    if (isCustom)
        value = newCustom;
    return *this != before;
}

bool TamsoModeWindowModel::Choice::setIsCustom(bool on)
{
    const Choice before = *this;
    // Picking the editor takes its value; leaving it changes nothing, a preset has set the value.
    if (on && !isCustom)
        value = custom;
    isCustom = on;
    return *this != before;
}

TamsoModeWindowModel::TamsoModeWindowModel(AppBlocker *blocker, QObject *parent)
    : QObject(parent)
    , m_blocker(blocker)
{
}

TamsoModeWindowModel::~TamsoModeWindowModel()
{
    m_softSavedTask.cancel();
}

void TamsoModeWindowModel::appear()
{
    const qint64 b = balance();
    const qint64 cost = std::min(m_blocker->softConfig().costPerOpen, softCostCap(b));
    const bool costIsCustom = !softCostTiers(b).contains(cost);
    m_softCost = {cost, costIsCustom ? cost : softCostDefault, costIsCustom};
    const qint64 window = m_blocker->softConfig().windowMinutes;
    const bool windowIsCustom = std::find(windowOptions.begin(), windowOptions.end(), window) == windowOptions.end();
    m_softWindow = {window, windowIsCustom ? window : softWindowDefault, windowIsCustom};

    const QList<qint64> stakeTiers = hardStakeTiers(b);
    const auto fitting = std::find_if(stakeTiers.begin(), stakeTiers.end(), [b](qint64 a) { return a <= b; });
    const qint64 stake = fitting != stakeTiers.end() ? *fitting : stakeTiers.first();
    m_hardStake = {stake, stake, m_hardStake.isCustom};
    emit changed();
}

void TamsoModeWindowModel::changedIf(bool changedAny)
{
    if (changedAny)
        emit changed();
}

void TamsoModeWindowModel::disappear()
{
    // The mark's own reset would be lost with the task: a window shown again must not keep "saved!" and
    // a disabled button for good.
    m_softSavedTask.cancel();
    setSoftSaved(false);
}

qint64 TamsoModeWindowModel::balance() const
{
    return m_blocker->effectiveBalance();
}

bool TamsoModeWindowModel::isSoftActive() const
{
    return m_blocker->currentMode() == FocusMode::soft;
}

bool TamsoModeWindowModel::softHasChanges() const
{
    const SoftBlockConfig &config = m_blocker->softConfig();
    return m_softCost.value != config.costPerOpen || m_softWindow.value != config.windowMinutes;
}

bool TamsoModeWindowModel::startSoftEnabled() const
{
    return m_blocker->currentMode() != FocusMode::hard;
}

void TamsoModeWindowModel::selectSoftCostTier(qint64 amount)
{
    if (amount > softCostCap(balance()))
        return;
    changedIf(m_softCost.selectPreset(amount));
}

void TamsoModeWindowModel::setSoftCostCustom(qint64 value)
{
    changedIf(m_softCost.setCustom(value));
}

void TamsoModeWindowModel::setSoftCostIsCustom(bool isCustom)
{
    changedIf(m_softCost.setIsCustom(isCustom));
}

void TamsoModeWindowModel::selectSoftWindow(qint64 minutes)
{
    changedIf(m_softWindow.selectPreset(minutes));
}

void TamsoModeWindowModel::setSoftWindowCustom(qint64 value)
{
    changedIf(m_softWindow.setCustom(value));
}

void TamsoModeWindowModel::setSoftWindowIsCustom(bool isCustom)
{
    changedIf(m_softWindow.setIsCustom(isCustom));
}

void TamsoModeWindowModel::writeSoftSelection()
{
    SoftBlockConfig config = m_blocker->softConfig();
    if (m_softCost.value != config.costPerOpen) {
        // A new base price starts the doubling again.
        config.costPerOpen = m_softCost.value;
        config.openCount = 0;
    }
    config.windowMinutes = m_softWindow.value;
    m_blocker->setSoftConfig(config);
}

void TamsoModeWindowModel::commitSoftSave()
{
    writeSoftSelection();
    if (isSoftActive())
        m_blocker->activateSoft();
    else
        m_blocker->saveState();
    setSoftSaved(true);
    m_softSavedTask.cancel();
    m_softSavedTask = Scheduler::current().after(savedMarkDuration, this, [this] { setSoftSaved(false); });
}

void TamsoModeWindowModel::setSoftSaved(bool saved)
{
    if (m_softSaved == saved)
        return;
    m_softSaved = saved;
    emit changed();
}

void TamsoModeWindowModel::startSoft()
{
    const QList<std::pair<QString, QString>> apps = socialApps();
    writeSoftSelection();
    SoftBlockConfig config = m_blocker->softConfig();
    config.blockedBundleIds.clear();
    for (const auto &[bundleId, name] : apps) {
        config.blockedBundleIds.insert(bundleId);
        config.blockedAppNames.insert(bundleId, name);
    }
    config.blockedCategories.insert(kSocialCategory);
    config.blockedDomains.unite(SocialSelection::shared()->domains());
    m_blocker->setSoftConfig(config);
    m_blocker->activateSoft();
}

qint64 TamsoModeWindowModel::hardBonusPercent() const
{
    if (MacAccountManager::shared()->linkedUid())
        return 0;
    return AppBlocker::hardBonusPercent(m_hardDuration.value);
}

qint64 TamsoModeWindowModel::hardPayout() const
{
    return AppBlocker::hardPayout(m_hardStake.value, hardBonusPercent());
}

bool TamsoModeWindowModel::slideEnabled() const
{
    return balance() >= m_hardStake.value && m_blocker->currentMode() != FocusMode::hard
        && !m_blocker->isBalanceSyncing();
}

void TamsoModeWindowModel::selectHardStake(qint64 amount)
{
    if (amount > balance())
        return;
    changedIf(m_hardStake.selectPreset(amount));
}

void TamsoModeWindowModel::setHardStakeCustom(qint64 value)
{
    changedIf(m_hardStake.setCustom(value));
}

void TamsoModeWindowModel::setHardStakeIsCustom(bool isCustom)
{
    changedIf(m_hardStake.setIsCustom(isCustom));
}

void TamsoModeWindowModel::selectHardDuration(qint64 minutes)
{
    changedIf(m_hardDuration.selectPreset(minutes));
}

void TamsoModeWindowModel::setHardDurationCustom(qint64 value)
{
    changedIf(m_hardDuration.setCustom(value));
}

void TamsoModeWindowModel::setHardDurationIsCustom(bool isCustom)
{
    changedIf(m_hardDuration.setIsCustom(isCustom));
}

bool TamsoModeWindowModel::startHard()
{
    const QList<std::pair<QString, QString>> apps = socialApps();
    QHash<QString, QString> names;
    QSet<QString> bundleIds;
    for (const auto &[bundleId, name] : apps) {
        names.insert(bundleId, name);
        bundleIds.insert(bundleId);
    }
    // Hard mode blocks sites only through the soft settings' sites, so they go there first.
    SoftBlockConfig config = m_blocker->softConfig();
    config.blockedCategories.insert(kSocialCategory);
    config.blockedDomains.unite(SocialSelection::shared()->domains());
    m_blocker->setSoftConfig(config);
    return m_blocker->activateHard(bundleIds, names, m_hardStake.value, m_hardDuration.value);
}

bool TamsoModeWindowModel::showsRunningHardCard(const QDateTime &now) const
{
    const auto &session = m_blocker->hardSession();
    return m_blocker->currentMode() == FocusMode::hard && session && now < session->endDate;
}

bool TamsoModeWindowModel::awarenessButtonShown() const
{
    return m_blocker->currentMode() != FocusMode::awareness;
}

bool TamsoModeWindowModel::awarenessButtonEnabled(const QDateTime &now) const
{
    const auto &session = m_blocker->hardSession();
    return !(m_blocker->currentMode() == FocusMode::hard && session && now >= session->gracePeriodEnd);
}

QList<std::pair<QString, QString>> TamsoModeWindowModel::socialApps() const
{
    const QSet<QString> tracked = SocialSelection::shared()->bundleIds();
    QList<std::pair<QString, QString>> apps;
    for (const InstalledApplication &app : AppBlocker::installedApps()) {
        if (tracked.contains(app.bundleId))
            apps.append({app.bundleId, app.name});
    }
    return apps;
}

qint64 TamsoModeWindowModel::blockedAppCount() const
{
    QSet<QString> distinct;
    for (const auto &app : socialApps())
        distinct.insert(app.first);
    return distinct.size();
}

qint64 TamsoModeWindowModel::blockedSiteCount() const
{
    SoftBlockConfig config = m_blocker->softConfig();
    config.blockedCategories.insert(kSocialCategory);
    return config.allBlockedDomains().size();
}

QString TamsoModeWindowModel::blockedSummaryText() const
{
    return tamsoText(QStringLiteral("blocks your social apps: %@"),
                     appsAndSitesText(blockedAppCount(), blockedSiteCount()));
}
