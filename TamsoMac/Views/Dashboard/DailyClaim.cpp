#include "TamsoMac/Views/Dashboard/DailyClaim.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Core/MacWelcomeDialogManager.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "TamsoMac/Core/TokenLedger.h"
#include "TamsoMac/Helpers/DayKey.h"
#include "TamsoMac/Helpers/Saturating.h"
#include "cloud/DocumentClient.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

namespace {

QSet<QString> claimedDays()
{
    // A list damaged in part still names the days it holds: dropping it whole would let them be claimed
    // a second time.
    QSet<QString> readable;
    const auto read = [&readable](const QVariant &stored) -> std::optional<QSet<QString>> {
        if (stored.typeId() != QMetaType::QVariantList)
            return std::nullopt;
        bool whole = true;
        for (const QVariant &item : stored.toList()) {
            if (item.typeId() == QMetaType::QString && DayKey::parse(item.toString()))
                readable.insert(item.toString());
            else
                whole = false;
        }
        return whole ? std::optional<QSet<QString>>(readable) : std::nullopt;
    };
    return UserDefaults::standard()
        ->load<QSet<QString>>(DailyClaim::claimedDaysKey, read,
                              [&readable] {
                                  return readable.isEmpty()
                                      ? QStringLiteral("no claimed days")
                                      : QStringLiteral("the %1 days it names").arg(readable.size());
                              })
        .value_or(readable);
}

} // namespace

DailyClaim::DailyClaim(QObject *parent)
    : QObject(parent)
{
}

DailyClaim::~DailyClaim()
{
    m_phoneClaimListener.remove();
}

qint64 DailyClaim::tokensFor(double socialSeconds)
{
    if (!std::isfinite(socialSeconds) || socialSeconds < 0)
        socialSeconds = 0;
    const auto minutes = static_cast<qint64>(std::min(socialSeconds, 86400.0) / 60.0);
    return std::max<qint64>(0, minutesPerDay - minutes);
}

DailyClaim::Row DailyClaim::row() const
{
    if (m_unclaimedTotal >= 1)
        return Row::claimButton;
    if (MacAccountManager::shared()->linkedUid()) {
        if (!m_phoneClaimedYesterday)
            return Row::none;
        return *m_phoneClaimedYesterday ? Row::claimed : Row::phone;
    }
    if (!m_yesterdaySeconds)
        return Row::noData;
    return Row::claimed;
}

void DailyClaim::refreshClaimState()
{
    // One reading of the clock: the figures, the claimed-day check and the picker's day all belong to
    // the day stored here, even when midnight passes while they are worked out.
    const QDate yesterday = Clock::current().now().toLocalTime().date().addDays(-1);
    m_shownDay = DayKey::fromDate(yesterday);
    m_yesterdaySeconds = ScreenTimeTracker::shared()->socialSecondsOf(m_shownDay);

    if (MacAccountManager::shared()->linkedUid()) {
        m_isWelcomeClaim = false;
        m_unclaimedTotal = 0;
        emit changed();
        listenPhoneClaim();
        return;
    }

    stopPhoneClaimListener();
    const bool yesterdayClaimed = claimedDays().contains(m_shownDay);
    UserDefaults *defaults = UserDefaults::standard();

    if (yesterdayClaimed || !m_yesterdaySeconds) {
        m_isWelcomeClaim = !yesterdayClaimed && !m_yesterdaySeconds
            && !defaults->boolValue(AppBlocker::hasClaimedEverKey) && MacWelcomeDialogManager::isFirstLaunchDay();
        m_unclaimedTotal = m_isWelcomeClaim ? welcomeBonus : 0;
    } else {
        m_isWelcomeClaim = false;
        const double changedOn = defaults->doubleValue(pickerChangedOnDateKey);
        const bool voided = changedOn > 0
            && QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(changedOn * 1000.0)).toLocalTime().date()
                == yesterday;
        m_unclaimedTotal = voided ? 0 : tokensFor(*m_yesterdaySeconds);
    }
    emit changed();
}

void DailyClaim::claim()
{
    if (MacAccountManager::shared()->linkedUid() || m_unclaimedTotal < 1)
        return;
    // The row may have been on screen since before midnight: what it offered belongs to a day that is
    // no longer yesterday, and paying it would pay the new yesterday with the old figure.
    const QString shownDay = m_shownDay;
    refreshClaimState();
    if (m_shownDay != shownDay || m_unclaimedTotal < 1)
        return;

    UserDefaults *defaults = UserDefaults::standard();
    QSet<QString> days = claimedDays();
    days.insert(ScreenTimeTracker::dateString(1));
    const QString oldest = ScreenTimeTracker::dateString(claimedDaysWindow);
    QStringList kept;
    for (const QString &day : std::as_const(days)) {
        if (day >= oldest)
            kept.append(day);
    }
    kept.sort();
    defaults->set(claimedDaysKey, kept);
    defaults->set(AppBlocker::hasClaimedEverKey, true);

    const bool wasWelcome = m_isWelcomeClaim;
    m_isWelcomeClaim = false;
    const qint64 amount = m_unclaimedTotal;
    AppBlocker *blocker = AppBlocker::shared();
    blocker->setTokenBalance(Saturating::add(blocker->tokenBalance(), amount));
    TokenLedger::shared()->record(amount, wasWelcome ? QStringLiteral("Welcome bonus") : QStringLiteral("Daily claim"),
                                  QStringLiteral("tamso"), MacTokenTransaction::TxType::earned);
    blocker->saveState();

    MacDayStreakManager::shared()->recordClaim(Clock::current().now());

    m_justClaimed = amount;
    m_unclaimedTotal = 0;
    emit changed();
    emit claimed(amount);

    MacWelcomeDialogManager::shared()->didCompleteClaim();
}

void DailyClaim::listenPhoneClaim()
{
    const std::optional<QString> uid = MacAccountManager::shared()->linkedUid();
    if (!uid) {
        stopPhoneClaimListener();
        return;
    }
    const QString day = ScreenTimeTracker::dateString(1);
    const QString key = *uid + QLatin1Char('/') + day;
    if (m_phoneClaimListenerKey == key)
        return;

    m_phoneClaimListener.remove();
    m_phoneClaimListenerKey = key;
    m_phoneClaimedYesterday.reset();
    emit changed();
    m_phoneClaimListener = DocumentClient::shared()->addDocumentListener(
        DocumentPath {QStringLiteral("users"), *uid, QStringLiteral("dailyClaims"), day}, this,
        [this](const CloudResult<DocumentSnapshot> &event) {
            // An error keeps what the last snapshot said.
            if (!event)
                return;
            if (m_phoneClaimedYesterday == event.value().exists)
                return;
            m_phoneClaimedYesterday = event.value().exists;
            emit changed();
        });
}

void DailyClaim::stopPhoneClaimListener()
{
    const bool had = m_phoneClaimListenerKey || m_phoneClaimedYesterday;
    m_phoneClaimListener.remove();
    m_phoneClaimListener = {};
    m_phoneClaimListenerKey.reset();
    m_phoneClaimedYesterday.reset();
    if (had)
        emit changed();
}

void DailyClaim::clearJustClaimed()
{
    if (!m_justClaimed)
        return;
    m_justClaimed.reset();
    emit changed();
}
