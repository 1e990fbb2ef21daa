#pragma once

#include <QList>

#include "platform/Keystrokes.h"

class FakeWorkspace;

// Records every close-tab keystroke asked for and delivers it, as the Linux layer does, only when
// the target process is the fake workspace's frontmost application.
class FakeKeystrokes final : public Keystrokes
{
public:
    explicit FakeKeystrokes(const FakeWorkspace &workspace)
        : m_workspace(workspace)
    {
    }

    // Every request, delivered or not.
    const QList<ProcessId> &closeTabRequests() const { return m_requests; }
    // The keystrokes that reached a window.
    const QList<ProcessId> &closeTabsSent() const { return m_sent; }

    bool sendCloseTab(ProcessId target) override;

private:
    const FakeWorkspace &m_workspace;
    QList<ProcessId> m_requests;
    QList<ProcessId> m_sent;
};
