#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include "TamsoMac/Models/DayStreak.h"

// The claim streak that every screen shows. The local record grows with each daily claim made while
// no phone account is linked; once the linked account's document is mirrored, its streak is shown
// instead, and the local record rests untouched until a claim is again recorded here.
class MacDayStreakManager final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacDayStreakManager)

public:
    MacDayStreakManager();
    static MacDayStreakManager *shared();

    const DayStreak &dayStreak() const { return m_dayStreak; }
    // Each entry is the start (local midnight) of a claimed day, in the order recorded.
    const QList<QDateTime> &claimedDates() const { return m_claimedDates; }

    // The mirrored account's streak whenever its document is present, else the local one.
    qint64 currentStreak() const;

    // Records the claim of the claim time's local day; false when that day is already claimed.
    bool recordClaim(const QDateTime &claimDate);
    bool hasClaimed(const QDateTime &date) const;

    const QString streakKey = QStringLiteral("TamsoMac_DayStreakData");
    const QString claimedDatesKey = QStringLiteral("TamsoMac_ClaimedDates");

signals:
    void dayStreakChanged();
    void claimedDatesChanged();
    // Also on every change of the account link or its mirror, which may switch the shown streak.
    void currentStreakChanged();

private:
    void load();
    void save();
    void updateStreak(const QDateTime &claimedDay);
    void pruneClaimedDates();

    DayStreak m_dayStreak;
    QList<QDateTime> m_claimedDates;
};
