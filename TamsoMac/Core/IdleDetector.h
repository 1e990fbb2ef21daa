#pragma once

#include <QString>

#include <optional>

// Tells the usage tracker when the user has left the machine alone long enough that further time is
// not use. Stateless: both values are read afresh, so a changed setting applies at the next heartbeat.
class IdleDetector
{
public:
    static inline const QString thresholdKey = QStringLiteral("idleThresholdMinutes");

    // The idle threshold in seconds: the whole minutes stored under "idleThresholdMinutes" (at least
    // one), or 3 minutes when the setting is missing or not a whole number.
    double idleThreshold() const;
    // The whole minutes stored under "idleThresholdMinutes"; none when missing or not a whole number.
    static std::optional<qint64> storedMinutes();
    // Seconds since the last pointer movement, key press, click or scroll.
    double secondsSinceLastInput() const;
};
