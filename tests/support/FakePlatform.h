#pragma once

#include "FakeAccessibility.h"
#include "FakeAgents.h"
#include "FakeBrowserScripting.h"
#include "FakeInputMonitor.h"
#include "FakeKeystrokes.h"
#include "FakeLoginItems.h"
#include "FakeNotifications.h"
#include "FakeShieldDisplay.h"
#include "FakeWorkspace.h"

// Every platform service as a scriptable fake, installed for as long as this object lives (TamsoTest
// makes one per case, before anything else is created, and removes it after the shared instances).
class FakePlatform
{
public:
    FakePlatform();
    ~FakePlatform();
    FakePlatform(const FakePlatform &) = delete;
    FakePlatform &operator=(const FakePlatform &) = delete;

    FakeWorkspace workspace;
    FakeAccessibility accessibility;
    FakeBrowserScripting browserScripting;
    FakeInputMonitor input;
    FakeKeystrokes keystrokes {workspace};
    FakeAgents agents;
    FakeLoginItems loginItems;
    FakeNotifications notifications;
    FakeShieldDisplay shieldDisplay;
};
