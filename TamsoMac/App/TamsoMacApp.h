#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class MenuBarExtra;
class TamsoAppDelegate;
class TamsoWindowGroup;

// The desktop application: creates the process-wide services in their fixed order, then its two
// scenes (the window and the tray item) and its delegate, which brings the window forward at launch
// and guards quitting.
class TamsoMacApp final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TamsoMacApp)

public:
    // The calls into other subsystems during start-up, in this order (tests put spies here).
    struct StartupCalls
    {
        std::function<void()> configureAccount;
        std::function<void()> touchOutbox;
        std::function<void()> registerFonts;
        std::function<void()> startUpdates;

        static StartupCalls standard();
    };

    explicit TamsoMacApp(StartupCalls calls = StartupCalls::standard(), QObject *parent = nullptr);
    ~TamsoMacApp() override;

    // Builds the scenes and finishes the launch (the window comes to the front).
    void launch();

    TamsoAppDelegate *appDelegate() const { return m_delegate; }
    // The application's window; none before launch().
    TamsoWindowGroup *window() const;
    MenuBarExtra *menuBarExtra() const { return m_menuBarExtra; }

    // Brings the window back, also after it was closed (it is re-created should it be gone).
    void openMainWindow();
    // A quit of the user's: passes the quit guard.
    void quit();

    // Writes what the running services hold and would otherwise lose at the end of the process.
    static void saveBeforeExit();

signals:
    // The window was closed while the tray cannot show the application: it runs on unseen.
    void runningWithoutTray();

private:
    TamsoWindowGroup *ensureWindow();
    void windowClosed();

    TamsoAppDelegate *m_delegate;
    QPointer<TamsoWindowGroup> m_window;
    MenuBarExtra *m_menuBarExtra = nullptr;
    bool m_saidRunningWithoutTray = false;
};
