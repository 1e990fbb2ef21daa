#pragma once

// How long the user has left the keyboard and pointer alone. Reached through Platform::input().
class InputMonitor
{
public:
    virtual ~InputMonitor() = default;

    // Seconds since the last pointer movement, key press, primary click or scroll in this login
    // session, whichever came last. Other input (other buttons, drags, modifier changes alone) need
    // not count. 0 when the platform cannot tell, so an unknown state is never mistaken for idleness.
    virtual double secondsSinceLastInput() const = 0;
};
