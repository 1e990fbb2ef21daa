#include "VirtualAnimationDriver.h"

VirtualAnimationDriver::VirtualAnimationDriver(QObject *parent)
    : QAnimationDriver(parent)
{
}

void VirtualAnimationDriver::advanceBy(std::chrono::milliseconds delta)
{
    m_elapsed += delta.count();
    advance();
}
