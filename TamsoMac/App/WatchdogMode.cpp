#include "TamsoMac/App/WatchdogMode.h"

#include "TamsoMac/Core/HardModeWatchdog.h"
#include "platform/Clock.h"
#include "platform/Log.h"

WatchdogMode::Actions WatchdogMode::defaultActions()
{
    return { &HardModeWatchdog::isMainAppRunning, &HardModeWatchdog::relaunchApp };
}

WatchdogMode::WatchdogMode(Actions actions, QObject *parent)
    : QObject(parent)
    , m_actions(std::move(actions))
{
}

bool WatchdogMode::pass()
{
    const std::optional<HardModeWatchdog::Status> status = HardModeWatchdog::readStatus();
    // An end equal to now has been reached: only a strictly later one keeps the guard up.
    if (!status || !(status->endsAt > Clock::current().now()))
        return false;
    if (!m_actions.isMainAppRunning()) {
        Log::system(QStringLiteral("TamsoMac: Hard session running without the app; reopening it"));
        m_actions.relaunchApp();
    }
    return true;
}

void WatchdogMode::start()
{
    m_task.cancel();
    if (!pass()) {
        emit finished();
        return;
    }
    m_task = Scheduler::current().every(kPeriod, this, [this] {
        if (pass())
            return;
        m_task.cancel();
        emit finished();
    });
}
