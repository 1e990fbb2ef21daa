#pragma once

#include <QString>

#include <memory>
#include <optional>

#include "platform/AccessibilityObserver.h"

// What the engine reads of other applications' windows: the focused window's title, and change
// events of one process. Reached through Platform::accessibility(). Main thread only.
//
// Where the desktop needs the user's consent for this, isProcessTrusted() tells whether it was
// given; without it titles read as none and observers stay silent (or cannot be made).
class Accessibility
{
public:
    virtual ~Accessibility() = default;

    // Whether this process may read other applications' windows. Never prompts.
    virtual bool isProcessTrusted() const = 0;
    // Asks the desktop to show its consent request when the process is not trusted; returns at once,
    // the answer shows in a later isProcessTrusted().
    virtual void requestTrust() = 0;

    // The title of the focused window of the focused application, or none when there is no such
    // window, it has no title, or the process is not trusted.
    virtual std::optional<QString> focusedWindowTitle() const = 0;

    // Starts observing the windows of one process for title, focus and main-window changes. None when
    // the observation cannot be set up (no such process, not trusted); a later call may succeed.
    virtual std::unique_ptr<AccessibilityObserver> observe(ProcessId processId) = 0;
};
