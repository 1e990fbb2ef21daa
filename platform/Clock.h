#pragma once

#include <QDateTime>

#include <chrono>

// The one source of time. Wall time gives dates and day keys; the monotonic reading measures
// intervals and does not advance while the machine sleeps, so a night with the lid closed is never
// counted as use. Production reads the system; tests install a manual clock and move it on purpose.
class Clock
{
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    virtual std::chrono::milliseconds monotonic() const = 0;

    // Seconds since 1970-01-01 00:00:00 UTC, with the fraction.
    double nowSeconds() const;

    static Clock &current();
    // Installs a replacement (tests); nullptr restores the system clock. Not owned.
    static void setCurrent(Clock *clock);
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override;
    std::chrono::milliseconds monotonic() const override;
};
