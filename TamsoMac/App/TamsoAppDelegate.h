#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

// Brings the application forward at launch and guards quitting: every quit the application itself
// is asked for (its shortcut and menus, the tray panel, the desktop's logout) comes here, and while a
// hard session runs past its grace period the quit is refused with an alert instead.
class TamsoAppDelegate final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TamsoAppDelegate)

public:
    enum class TerminateReply { terminateNow, terminateCancel };

    // mainWindow gives the window to bring forward (created or shown by the caller).
    explicit TamsoAppDelegate(std::function<QWidget *()> mainWindow, QObject *parent = nullptr);
    ~TamsoAppDelegate() override;

    // The launch is done: the window comes to the front, ahead of other applications.
    void applicationDidFinishLaunching();
    // The quit guard's answer; a refusal shows the alert on a later turn.
    TerminateReply applicationShouldTerminate();

    // A quit of the application: ends the event loop unless the guard refuses.
    void requestQuit();
    // The desktop's session is ending. Returns true when the logout should be cancelled: the guard
    // refuses and the desktop lets the application object. Otherwise the application lets it go.
    bool logoutRequested(bool mayObject);

    // What ends the event loop once a quit is accepted (tests replace it).
    void setTerminateHandler(std::function<void()> terminate) { m_terminate = std::move(terminate); }

    // The refusal alert while it is up.
    QMessageBox *refusalAlert() const;

    static QString alertMessage();
    static QString alertInformativeText();
    static QString alertButtonTitle();

signals:
    void quitRefused();

private:
    void bringWindowForward();
    void showRefusalNotice();

    std::function<QWidget *()> m_mainWindow;
    std::function<void()> m_terminate;
    QPointer<QMessageBox> m_alert;
};
