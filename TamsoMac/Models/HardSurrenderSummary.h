#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include <utility>

// The figures of a surrendered or released hard session for its summary sheet.
struct HardSurrenderSummary
{
    QUuid id = QUuid::createUuid();
    qint64 stakedLost = 0;
    // Seconds from the start until the session ended.
    double heldFor = 0.0;
    // The planned length, seconds.
    double totalDuration = 0.0;

    bool operator==(const HardSurrenderSummary &other) const = default;

    // The share of the planned length held, 0 to 1, counted in whole minutes; 0 for a planned
    // length under a minute.
    double progressFraction() const;
    // The text key of the time held ("%llds", "%lldmin", "%lldh" or "%lldh %lldmin") and its numbers.
    std::pair<QString, QList<qint64>> heldForFormat() const;
    // The time held in the current locale: "42s", "12min", "1h 1min".
    QString heldForString() const;
};
