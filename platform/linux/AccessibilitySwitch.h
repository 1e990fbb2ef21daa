#pragma once

#include <QDBusConnection>

#include <chrono>
#include <optional>

// The desktop's accessibility switch, kept by its accessibility bus service on the session bus.
// While it is on (or a screen reader runs), applications that start publish their windows on the
// accessibility bus; Firefox also takes it up while it runs, Chromium only at its next start. The
// desktop remembers the switch for later sessions.
//
// Stateless: every call is one short call on the given session bus, safe from any thread.
class AccessibilitySwitch
{
public:
    AccessibilitySwitch() = delete;

    static constexpr std::chrono::milliseconds kTimeout {500};

    // Whether applications are told to publish; none when the session has no accessibility bus
    // service (or it does not answer in time).
    static std::optional<bool> isOn(const QDBusConnection &sessionBus);
    // Turns the switch on. False when the service is missing or refused.
    static bool turnOn(const QDBusConnection &sessionBus);
};
