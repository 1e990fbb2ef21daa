#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

#include "platform/InstalledApplication.h"
#include "platform/RunningApplication.h"

// The desktop as the engine sees it: which application is in front, which ones run, which ones are
// installed, and the few things the engine does to them. Reached through Platform::workspace().
//
// Everything is called on the main thread and every signal is emitted there. Nothing here blocks
// for long: queries answer from what the platform already knows, actions are requests that the
// application or the desktop carries out on its own time.
class Workspace : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Workspace)

public:
    // The system-settings pages the permission screens send the user to.
    enum class SettingsPane { Accessibility, Automation };

    using OpenCompletion = std::function<void(bool succeeded)>;

    using QObject::QObject;

    // The application whose window has the focus, or none (no window active, or an unknown one).
    virtual std::optional<RunningApplication> frontmostApplication() const = 0;
    // Every application with a process in this session, each once per process.
    virtual QList<RunningApplication> runningApplications() const = 0;

    // Asks the application to hide its windows (minimise them). False when it no longer runs or the
    // request could not be delivered; the application may still ignore it.
    virtual bool hide(const RunningApplication &application) = 0;
    // Asks the application to quit, as a user's quit would (it may still ask to save or refuse).
    // False when it no longer runs or the request could not be delivered.
    virtual bool terminate(const RunningApplication &application) = 0;

    // Every installed application, in the order found; the same id may appear twice when two entries
    // declare it.
    virtual QList<InstalledApplication> installedApplications() const = 0;
    // The installed application with this id, or none.
    virtual std::optional<InstalledApplication> installedApplication(const QString &bundleId) const = 0;

    // Opens a web page or other address in the user's preferred handler. False when nothing could
    // handle it.
    virtual bool openUrl(const QUrl &url) = 0;
    // Starts an installed application (or, when it runs, brings it forward only if activate is true).
    // Without activation it starts in the background and does not take the focus. completion runs
    // once on the main thread with whether the start succeeded, never after context is destroyed.
    virtual void openApplication(const InstalledApplication &app, bool activate, const QObject *context,
                                 OpenCompletion completion) = 0;
    // Opens the desktop's settings page closest to the pane. False when there is none to open.
    virtual bool openSettingsPane(SettingsPane pane) = 0;
    // Brings this application to the front, ahead of whatever application the user is in, so that a
    // window it shows now (a session summary) is seen.
    virtual void activateThisApplication() = 0;

signals:
    // Another application (or the same one again) came to the front. The application's id may be
    // empty when the platform cannot tell what it is; receivers ignore such activations.
    void applicationActivated(const RunningApplication &application);
    // A new application process started.
    void applicationLaunched(const RunningApplication &application);
    // The displays went to sleep (screen saver blanking, lid closed, or the system about to suspend).
    void screensDidSleep();
    // The system woke from suspend. Timers that should have fired meanwhile fire late, if at all.
    void didWake();
    // The installed applications may have changed (one added, removed or replaced): lists and
    // lookups made before are to be made again.
    void installedApplicationsChanged();
};
