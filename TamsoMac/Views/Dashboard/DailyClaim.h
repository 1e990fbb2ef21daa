#pragma once

#include <QObject>
#include <QString>

#include <optional>

#include "cloud/ListenerRegistration.h"

// The dashboard's daily claim: the minutes of yesterday not spent in tracked apps become tokens the
// user claims today, once per day, with a one-time welcome bonus on the first day of use. While an
// account is linked the phone claims instead, and this only watches whether it has.
//
// The dashboard page owns one for as long as it lives; the phone listener ends with it, so nothing
// calls back into a closed page.
class DailyClaim final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DailyClaim)

public:
    static inline const QString claimedDaysKey = QStringLiteral("TamsoMac_ClaimedDays");
    static inline const QString pickerChangedOnDateKey = QStringLiteral("pickerChangedOnDate");
    static constexpr qint64 welcomeBonus = 1000;
    static constexpr int minutesPerDay = 1440;
    // Claimed days older than this many days are forgotten at the next claim.
    static constexpr int claimedDaysWindow = 14;

    // What the claim row under yesterday's card shows.
    enum class Row { none, claimButton, claimed, phone, noData };

    explicit DailyClaim(QObject *parent = nullptr);
    ~DailyClaim() override;

    // Tokens for a day with `socialSeconds` of tracked use: the whole minutes left of the day.
    static qint64 tokensFor(double socialSeconds);

    std::optional<double> yesterdaySeconds() const { return m_yesterdaySeconds; }
    qint64 unclaimedTotal() const { return m_unclaimedTotal; }
    bool isWelcomeClaim() const { return m_isWelcomeClaim; }
    // Present while the burst of the claim just made shows.
    std::optional<qint64> justClaimed() const { return m_justClaimed; }
    std::optional<bool> phoneClaimedYesterday() const { return m_phoneClaimedYesterday; }
    bool isListeningToPhone() const { return m_phoneClaimListenerKey.has_value(); }
    std::optional<QString> phoneClaimListenerKey() const { return m_phoneClaimListenerKey; }
    Row row() const;

    void refreshClaimState();
    // The day key ("yyyy-MM-dd") the state was last worked out for: yesterday at that moment.
    const QString &shownDay() const { return m_shownDay; }
    // Grants the pending claim (unlinked only). A claim made after midnight of the day it was shown
    // for pays nothing: the state moves to the new yesterday, which the user then sees and claims.
    void claim();
    void listenPhoneClaim();
    void stopPhoneClaimListener();
    // The burst is over.
    void clearJustClaimed();

signals:
    // Any of the values above changed.
    void changed();
    // A claim was granted: the burst shows `amount`.
    void claimed(qint64 amount);

private:
    std::optional<double> m_yesterdaySeconds;
    qint64 m_unclaimedTotal = 0;
    bool m_isWelcomeClaim = false;
    std::optional<qint64> m_justClaimed;
    std::optional<bool> m_phoneClaimedYesterday;
    ListenerRegistration m_phoneClaimListener;
    std::optional<QString> m_phoneClaimListenerKey;
    // The yesterday the state was last worked out for.
    QString m_shownDay;
};
