#pragma once

class Accessibility;
class Agents;
class BrowserScripting;
class InputMonitor;
class Keystrokes;
class LoginItems;
class Notifications;
class ShieldDisplay;
class Workspace;

// The one access point to the operating system's services. The application installs the real
// implementation at start (the Linux layer); tests install scriptable fakes. Until something is
// installed, and for every service left out, an inert stand-in answers: no applications, no titles,
// never idle, nothing sent, every script refused; the shield then is a plain frameless window that
// the window manager keeps on top.
//
// Callers ask at each use (Platform::workspace().frontmostApplication()), except for connections to
// the workspace's signals, which are made once by the long-lived models: install the services before
// those models are created.
class Platform
{
public:
    struct Services
    {
        Workspace *workspace = nullptr;
        Accessibility *accessibility = nullptr;
        BrowserScripting *browserScripting = nullptr;
        InputMonitor *input = nullptr;
        Keystrokes *keystrokes = nullptr;
        Agents *agents = nullptr;
        LoginItems *loginItems = nullptr;
        Notifications *notifications = nullptr;
        ShieldDisplay *shieldDisplay = nullptr;
    };

    static Workspace &workspace();
    static Accessibility &accessibility();
    static BrowserScripting &browserScripting();
    static InputMonitor &input();
    static Keystrokes &keystrokes();
    static Agents &agents();
    static LoginItems &loginItems();
    static Notifications &notifications();
    static ShieldDisplay &shieldDisplay();

    // Puts the services in place, replacing whatever was installed; a null member means the inert
    // stand-in. Not owned: they must outlive their use.
    static void install(const Services &services);
    // Back to the inert stand-ins.
    static void uninstall();
};
