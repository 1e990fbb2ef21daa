#pragma once

#include "platform/Accessibility.h"

class ForeignToplevelTracker;
class WlrootsWorkspace;

// Window titles and their changes from the compositor's toplevel list. A compositor that offers the
// list to any client asks no consent for it, so the process counts as trusted while the list is there.
class WaylandAccessibility final : public Accessibility
{
public:
    WaylandAccessibility(ForeignToplevelTracker *toplevels, const WlrootsWorkspace *workspace);

    bool isProcessTrusted() const override;
    void requestTrust() override;
    std::optional<QString> focusedWindowTitle() const override;
    std::unique_ptr<AccessibilityObserver> observe(ProcessId processId) override;

private:
    ForeignToplevelTracker *m_toplevels;
    const WlrootsWorkspace *m_workspace;
};
