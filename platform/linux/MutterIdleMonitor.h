#pragma once

#include <QDBusConnection>

#include <chrono>
#include <optional>

#include "platform/InputMonitor.h"

// Idle time from GNOME's compositor (org.gnome.Mutter.IdleMonitor on the session bus), which counts
// every input of the session, native Wayland and XWayland alike. Each reading is one call to it; a
// compositor that does not answer in time is left alone for a while, so a hung shell never holds the
// caller for long.
class MutterIdleMonitor final : public InputMonitor
{
public:
    static constexpr int CallTimeoutMs = 250;
    static constexpr std::chrono::seconds RetryAfter {5};

    explicit MutterIdleMonitor(const QDBusConnection &bus);

    // Whether the compositor offers the monitor.
    bool isAvailable() const;
    double secondsSinceLastInput() const override;

private:
    QDBusConnection m_bus;
    mutable std::optional<std::chrono::milliseconds> m_failedAt;
};
