#include "FakePlatform.h"

#include "platform/Platform.h"

FakePlatform::FakePlatform()
{
    Platform::install(
        {&workspace, &accessibility, &browserScripting, &input, &keystrokes, &agents, &loginItems, &notifications,
         &shieldDisplay});
}

FakePlatform::~FakePlatform()
{
    Platform::uninstall();
}
