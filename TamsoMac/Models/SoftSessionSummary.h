#pragma once

#include <QUuid>

// The figures of an ended soft session for its summary sheet.
struct SoftSessionSummary
{
    QUuid id = QUuid::createUuid();
    // Paid unlocks of the day when the session ended.
    qint64 opensToday = 0;
    qint64 tokensSpent = 0;
    // Price of the first unlock.
    qint64 baseCost = 0;
    // Price of the first unlock of the next soft session.
    qint64 nextCost = 0;
    qint64 sessionMinutes = 0;

    bool operator==(const SoftSessionSummary &other) const = default;

    // What that many unlocks cost together at doubling prices from the base (base, 2 x base, ...,
    // the doubling stopping after 30), held at the largest number of tokens instead of overflowing.
    static qint64 tokensSpentFor(qint64 baseCost, qint64 opens);
};
