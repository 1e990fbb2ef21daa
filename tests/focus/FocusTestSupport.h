#pragma once

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTest>

#include <memory>

#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/SessionSummaryWindowManager.h"
#include "TamsoMac/Core/SocialSelection.h"
#include "TestEnvironment.h"

// The focus windows on the fake platform, the manual clock and scheduler, with a window to present
// sheets in and a few ways to set the scene: the balance, the link, tracked and installed apps.
class FocusTest : public TamsoTest
{
protected:
    void TearDown() override
    {
        m_window.reset();
        TamsoTest::TearDown();
    }

    AppBlocker &blocker() { return *AppBlocker::shared(); }
    SessionSummaryWindowManager &summaries() { return *SessionSummaryWindowManager::shared(); }

    // A plain window to present sheets over, shown.
    QWidget *window()
    {
        if (!m_window) {
            m_window = std::make_unique<QWidget>();
            m_window->resize(960, 760);
            m_window->show();
        }
        return m_window.get();
    }
    SheetHost *sheets() { return SheetHost::of(window()); }

    // A linked account with its mirrored balance (none: the mirror has not arrived).
    void link(std::optional<qint64> mirroredBalance)
    {
        MacAccountManager::shared()->setLinkedUidForTesting(QStringLiteral("phone-user"));
        if (mirroredBalance)
            MacAccountManager::shared()->setMirrorForTesting(
                MacAccountManager::MirroredAccount {.tokenBalance = *mirroredBalance});
    }

    // Installed applications by (bundle id, name), and the tracked ones.
    void install(const QList<std::pair<QString, QString>> &apps)
    {
        QList<InstalledApplication> installed;
        for (const auto &[id, name] : apps)
            installed.append(
                {id, name, {}, QStringLiteral("/usr/share/applications/") + id + QStringLiteral(".desktop")});
        platform().workspace.setInstalledApplications(installed);
    }

    // Lets the layouts settle, as the event loop would before the user sees anything.
    static void settleLayouts()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents();
    }

    static void click(QAbstractButton *button)
    {
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    std::unique_ptr<QWidget> m_window;
};
