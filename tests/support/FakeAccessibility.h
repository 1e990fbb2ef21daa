#pragma once

#include <QList>
#include <QPointer>

#include "platform/Accessibility.h"

// Window titles and window events as a test sets them: the focused window's title, whether the
// process is trusted, and events fired on the observers of one process.
class FakeAccessibility final : public Accessibility
{
public:
    void setTrusted(bool trusted) { m_trusted = trusted; }
    int trustRequests() const { return m_trustRequests; }

    void setFocusedWindowTitle(const std::optional<QString> &title) { m_title = title; }
    // The focused window's title changes and the observers of that process hear of it.
    void changeTitle(ProcessId processId, const QString &title);
    // Fires an event on every live observer of the process.
    void fire(ProcessId processId, AccessibilityObserver::Event event = AccessibilityObserver::Event::TitleChanged);

    // Makes observe() answer none, as for a process that cannot be observed.
    void setObserveFails(bool fails) { m_observeFails = fails; }
    int observeCalls() const { return m_observeCalls; }
    // The processes of the observers that still exist, in creation order.
    QList<ProcessId> observedProcesses() const;

    bool isProcessTrusted() const override { return m_trusted; }
    void requestTrust() override { ++m_trustRequests; }
    std::optional<QString> focusedWindowTitle() const override { return m_title; }
    std::unique_ptr<AccessibilityObserver> observe(ProcessId processId) override;

private:
    bool m_trusted = true;
    int m_trustRequests = 0;
    std::optional<QString> m_title;
    bool m_observeFails = false;
    int m_observeCalls = 0;
    QList<QPointer<AccessibilityObserver>> m_observers;
};
