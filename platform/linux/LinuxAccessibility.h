#pragma once

#include "platform/Accessibility.h"

class ActiveWindowWatcher;
class XcbConnection;

// Window titles and window events on X11. Any client may read other clients' window properties, so
// there is no consent to ask for: the process counts as trusted whenever the display is reachable and
// its window manager publishes the active window.
class LinuxAccessibility final : public Accessibility
{
public:
    LinuxAccessibility(XcbConnection *connection, ActiveWindowWatcher *activeWindows);

    bool isProcessTrusted() const override;
    void requestTrust() override;
    std::optional<QString> focusedWindowTitle() const override;
    std::unique_ptr<AccessibilityObserver> observe(ProcessId processId) override;

private:
    XcbConnection *m_connection;
    ActiveWindowWatcher *m_activeWindows;
};
