#pragma once

#include <QObject>

#include <functional>
#include <memory>

#include "platform/AccessibilityObserver.h"

// Listens to one browser process for title and window changes, so that the usage tracker can read
// the site again soon after the user switches tabs or pages. Watches at most one process at a time.
class TabEventWatcher final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabEventWatcher)

public:
    explicit TabEventWatcher(QObject *parent = nullptr);
    ~TabEventWatcher() override;

    // Called for every change observed, in the order they arrive.
    std::function<void()> onEvent;

    // Starts watching the process, replacing the one watched before. Watching the same process again
    // changes nothing. When the process cannot be observed the watcher stays stopped, so the next
    // call tries again.
    void watch(ProcessId pid);
    void stop();

    ProcessId watchedPid() const { return m_watchedPid; }

private:
    std::unique_ptr<AccessibilityObserver> m_observer;
    ProcessId m_watchedPid = 0;
};
