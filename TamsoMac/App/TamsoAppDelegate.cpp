#include "TamsoMac/App/TamsoAppDelegate.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/QuitGuard.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "platform/Workspace.h"

TamsoAppDelegate::TamsoAppDelegate(std::function<QWidget *()> mainWindow, QObject *parent)
    : QObject(parent)
    , m_mainWindow(std::move(mainWindow))
    , m_terminate([] { QCoreApplication::exit(0); })
{
}

TamsoAppDelegate::~TamsoAppDelegate()
{
    if (m_alert)
        delete m_alert;
}

QMessageBox *TamsoAppDelegate::refusalAlert() const
{
    return m_alert;
}

QString TamsoAppDelegate::alertMessage()
{
    return tamsoText(QStringLiteral("quit is locked during a hard session"));
}

QString TamsoAppDelegate::alertInformativeText()
{
    return tamsoText(QStringLiteral("finish or surrender your hard session first — then you can quit tamso."));
}

QString TamsoAppDelegate::alertButtonTitle()
{
    return tamsoText(QStringLiteral("got it"));
}

void TamsoAppDelegate::applicationDidFinishLaunching()
{
    bringWindowForward();
}

TamsoAppDelegate::TerminateReply TamsoAppDelegate::applicationShouldTerminate()
{
    if (!QuitGuard::refusesQuit(AppBlocker::shared()->hardSession(), Clock::current().now()))
        return TerminateReply::terminateNow;
    // The notice comes after this answer has been given.
    Scheduler::current().post(this, [this] { showRefusalNotice(); });
    emit quitRefused();
    return TerminateReply::terminateCancel;
}

void TamsoAppDelegate::requestQuit()
{
    if (applicationShouldTerminate() == TerminateReply::terminateNow && m_terminate)
        m_terminate();
}

bool TamsoAppDelegate::logoutRequested(bool mayObject)
{
    if (!mayObject)
        return false;
    return applicationShouldTerminate() == TerminateReply::terminateCancel;
}

void TamsoAppDelegate::bringWindowForward()
{
    QWidget *window = m_mainWindow ? m_mainWindow() : nullptr;
    if (window) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->activateWindow();
    }
    Platform::workspace().activateThisApplication();
}

void TamsoAppDelegate::showRefusalNotice()
{
    bringWindowForward();
    if (m_alert) {
        m_alert->raise();
        m_alert->activateWindow();
        return;
    }
    // Modal for the whole application, without a nested event loop: the answer is not used.
    auto *alert = new QMessageBox(QMessageBox::Information, QString(), alertMessage(), QMessageBox::NoButton,
                                  m_mainWindow ? m_mainWindow() : nullptr);
    alert->setInformativeText(alertInformativeText());
    alert->setTextFormat(Qt::PlainText);
    alert->addButton(alertButtonTitle(), QMessageBox::AcceptRole);
    alert->setWindowModality(Qt::ApplicationModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    m_alert = alert;
    alert->show();
}
