#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include <utility>

// The figures of a completed hard session for its summary sheet.
struct HardCompleteSummary
{
    QUuid id = QUuid::createUuid();
    qint64 stake = 0;
    // Tokens paid out at the end.
    qint64 earned = 0;
    qint64 bonusPercent = 0;
    // The planned length, seconds.
    double duration = 0.0;

    bool operator==(const HardCompleteSummary &other) const = default;

    // The text key of the planned length ("%lldm", "%lldh" or "%lldh %lldm") and its numbers.
    std::pair<QString, QList<qint64>> durationFormat() const;
    // The planned length in the current locale: "45m", "2h", "1h 30m".
    QString durationString() const;
};
