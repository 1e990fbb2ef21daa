#pragma once

#include <QObject>

#include "platform/RunningApplication.h"

// Watches one application process for the window changes that may mean another page is showing:
// its window's title changed, or another of its windows took the focus or became its main window.
// Made by Accessibility::observe(); destroying it stops the observation at once.
class AccessibilityObserver : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccessibilityObserver)

public:
    enum class Event { TitleChanged, FocusedWindowChanged, MainWindowChanged };
    Q_ENUM(Event)

    explicit AccessibilityObserver(ProcessId processId, QObject *parent = nullptr)
        : QObject(parent)
        , m_processId(processId)
    {
    }

    ProcessId processId() const { return m_processId; }

signals:
    // Emitted on the main thread, once per change the platform reports; bursts are not merged.
    void eventObserved(AccessibilityObserver::Event event);

private:
    ProcessId m_processId;
};
