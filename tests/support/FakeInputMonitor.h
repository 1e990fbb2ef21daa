#pragma once

#include <chrono>
#include <optional>

#include "platform/InputMonitor.h"

// The user's input as a test sets it. By default the user is always busy (0 seconds idle). Once a
// test says how long ago the last input was, the idle time grows with the manual clock from there,
// as it would while the user stays away.
class FakeInputMonitor final : public InputMonitor
{
public:
    // The last input was this many seconds ago; from now on the idle time grows with the clock.
    void setSecondsSinceLastInput(double seconds);
    // The user touches the keyboard now (idle time 0, then growing).
    void userInput() { setSecondsSinceLastInput(0.0); }
    // Back to a user who is always busy.
    void setAlwaysActive() { m_lastInput.reset(); }

    double secondsSinceLastInput() const override;

private:
    // Monotonic time of the last input, in milliseconds (fractions kept).
    std::optional<double> m_lastInput;
};
