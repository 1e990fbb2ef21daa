#pragma once

#include <chrono>

// A shield window on screen, made by the view layer for the shield manager: shown over the main
// screen at opacity 0 when made, faded by the manager, ordered out and released when destroyed.
class ShieldWindow
{
public:
    virtual ~ShieldWindow() = default;

    virtual void fadeIn(std::chrono::milliseconds duration) = 0;
    virtual void fadeOut(std::chrono::milliseconds duration) = 0;
};
