#pragma once

#include "platform/Accessibility.h"

class CompositorWindows;

// Window titles and their changes from the compositor's window list. The process counts as trusted
// while the list reaches it: a wlroots compositor offers it to any client without asking; on GNOME it
// takes our Shell extension, which the trust request enables.
class WaylandAccessibility final : public Accessibility
{
public:
    explicit WaylandAccessibility(CompositorWindows *windows);

    bool isProcessTrusted() const override;
    void requestTrust() override;
    std::optional<QString> focusedWindowTitle() const override;
    std::unique_ptr<AccessibilityObserver> observe(ProcessId processId) override;

private:
    CompositorWindows *m_windows;
};
