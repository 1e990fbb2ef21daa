#pragma once

#include "platform/BrowserScripting.h"

// Linux browsers take no scripts. Reading the address answers Failed, so the engine reads the site from
// the window title; closing the tab answers Failed too, so the engine falls back to the close-tab
// keystroke. There is no consent to ask for.
class LinuxBrowserScripting final : public BrowserScripting
{
public:
    Result run(const Script &script) override;
    Permission automationPermission(const QString &browserBundleId, bool askIfNeeded) override;
};
