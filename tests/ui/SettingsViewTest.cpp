#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Components/ToggleSwitch.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/MacUpdateManager.h"
#include "TamsoMac/Core/UpdateToastController.h"
#include "TamsoMac/Core/UpdateToastModel.h"
#include "TamsoMac/Helpers/AppInfo.h"
#include "TamsoMac/Views/Shell/SettingsView.h"
#include "TestEnvironment.h"
#include "platform/UserDefaults.h"

using Card = SettingsView::AccountCard;

class SettingsViewTest : public TamsoTest
{
protected:
    void TearDown() override
    {
        m_window.reset();
        TamsoTest::TearDown();
    }

    SettingsView *page()
    {
        if (!m_window) {
            m_window = std::make_unique<QWidget>();
            m_window->resize(960, 800);
            m_page = new SettingsView(m_window.get());
            m_page->setGeometry(m_window->rect());
            m_window->show();
        }
        return m_page;
    }

    static UserDefaults *defaults() { return UserDefaults::standard(); }
    static bool anySettingStored()
    {
        for (const QString &key : {SettingsView::launchAtLoginKey, SettingsView::showMenuBarIconKey,
                                   SettingsView::menuBarShowsMinutesKey, SettingsView::idleThresholdMinutesKey}) {
            if (defaults()->contains(key))
                return true;
        }
        return false;
    }

    std::unique_ptr<QWidget> m_window;
    SettingsView *m_page = nullptr;
};

TEST_F(SettingsViewTest, NothingIsWrittenUntilAControlChanges)
{
    SettingsView *view = page();
    EXPECT_TRUE(view->launchAtLoginSwitch()->isChecked());
    EXPECT_TRUE(view->menuBarIconSwitch()->isChecked());
    EXPECT_TRUE(view->minutesSwitch()->isChecked());
    EXPECT_TRUE(view->minutesRow()->isVisible());
    EXPECT_EQ(view->idlePicker()->currentText(), QStringLiteral("3 min"));
    EXPECT_FALSE(anySettingStored());
    EXPECT_EQ(platform().loginItems.isRegistered(), false);
}

TEST_F(SettingsViewTest, EachControlWritesItsKey)
{
    SettingsView *view = page();
    view->menuBarIconSwitch()->click();
    EXPECT_EQ(defaults()->value(SettingsView::showMenuBarIconKey), QVariant(false));
    // The minutes row goes with the icon; its value stays as it was.
    EXPECT_FALSE(view->minutesRow()->isVisible());
    EXPECT_FALSE(defaults()->contains(SettingsView::menuBarShowsMinutesKey));
    view->menuBarIconSwitch()->click();
    EXPECT_TRUE(view->minutesRow()->isVisible());

    view->minutesSwitch()->click();
    EXPECT_EQ(defaults()->value(SettingsView::menuBarShowsMinutesKey), QVariant(false));

    emit view->idlePicker()->activated(3);
    EXPECT_EQ(defaults()->integer(SettingsView::idleThresholdMinutesKey), 10);
    EXPECT_EQ(view->idleSubtitle()->text(), QStringLiteral("stop tracking after 10 minutes of inactivity"));

    view->launchAtLoginSwitch()->click();
    EXPECT_EQ(defaults()->value(SettingsView::launchAtLoginKey), QVariant(false));
    EXPECT_FALSE(platform().loginItems.isRegistered());
    view->launchAtLoginSwitch()->click();
    EXPECT_TRUE(platform().loginItems.isRegistered());
    EXPECT_FALSE(view->launchFailure()->isVisible());
}

TEST_F(SettingsViewTest, AStoredIdleValueOutsideTheChoicesShowsAsStored)
{
    defaults()->set(SettingsView::idleThresholdMinutesKey, qint64(7));
    SettingsView *view = page();
    EXPECT_EQ(view->idleSubtitle()->text(), QStringLiteral("stop tracking after 7 minutes of inactivity"));
    EXPECT_EQ(view->idlePicker()->currentIndex(), -1);
    EXPECT_EQ(view->idlePicker()->count(), 4);
}

TEST_F(SettingsViewTest, RefusedLoginRegistrationTurnsTheSwitchBackAndSaysWhy)
{
    defaults()->set(SettingsView::launchAtLoginKey, false);
    platform().loginItems.setFailure(QStringLiteral("no autostart folder"));
    SettingsView *view = page();
    view->launchAtLoginSwitch()->click();
    EXPECT_FALSE(view->launchAtLoginSwitch()->isChecked());
    EXPECT_EQ(defaults()->value(SettingsView::launchAtLoginKey), QVariant(false));
    EXPECT_TRUE(view->launchFailure()->isVisible());
    EXPECT_EQ(view->launchFailure()->text(), QStringLiteral("couldn't turn on launch at login: no autostart folder"));

    platform().loginItems.setFailure(std::nullopt);
    view->launchAtLoginSwitch()->click();
    EXPECT_TRUE(view->launchAtLoginSwitch()->isChecked());
    EXPECT_FALSE(view->launchFailure()->isVisible());
}

TEST_F(SettingsViewTest, AccountCardFollowsTheLink)
{
    struct Case
    {
        const char *name;
        std::optional<QString> uid;
        bool revoked;
        Card card;
    };
    const Case cases[] = {
        {"not linked", std::nullopt, false, Card::unlinked},
        {"revoked and not linked", std::nullopt, true, Card::revoked},
        {"linked", QStringLiteral("u1"), false, Card::linked},
        {"linked again while still marked revoked", QStringLiteral("u1"), true, Card::linked},
    };
    SettingsView *view = page();
    MacAccountManager *account = MacAccountManager::shared();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        account->setLinkedUidForTesting(c.uid);
        account->setLinkRevokedForTesting(c.revoked);
        EXPECT_EQ(view->shownAccountCard(), c.card);
        EXPECT_EQ(view->unlinkButton()->isVisible(), c.card == Card::linked);
        EXPECT_EQ(view->linkButton()->isVisible(), c.card != Card::linked);
    }
}

TEST_F(SettingsViewTest, RowsOpenTheirSheetsAndLinks)
{
    SettingsView *view = page();
    view->linkButton()->click();
    ASSERT_NE(view->sheet(SettingsView::SheetKind::pairing), nullptr);
    view->sheet(SettingsView::SheetKind::pairing)->dismiss();

    QTest::mouseClick(view->rowButton(QStringLiteral("contact us")), Qt::LeftButton);
    Sheet *contact = view->sheet(SettingsView::SheetKind::contact);
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->sheetSize(), SettingsView::contactSheetSize);
    EXPECT_EQ(SheetHost::of(m_window.get())->currentSheet(), contact);
    // Escape closes it, like its back button.
    QTest::keyClick(contact, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view->sheet(SettingsView::SheetKind::contact), nullptr);

    QTest::mouseClick(view->rowButton(QStringLiteral("terms of use")), Qt::LeftButton);
    QTest::mouseClick(view->rowButton(QStringLiteral("privacy policy")), Qt::LeftButton);
    EXPECT_EQ(platform().workspace.openedUrls(),
              QList<QUrl>({QUrl(AppInfo::websiteAddress() + QStringLiteral("/terms")),
                           QUrl(AppInfo::websiteAddress() + QStringLiteral("/privacy"))}));
}

TEST_F(SettingsViewTest, CheckForUpdatesWithoutAnUpdateFeedSaysWhereUpdatesComeFrom)
{
    // A build without a feed has no updater; the press still gets an answer, which goes by itself.
    page()->checkForUpdatesButton()->click();
    advance(std::chrono::milliseconds(0));
    UpdateToastController *toast = MacUpdateManager::shared()->toast();
    EXPECT_FALSE(MacUpdateManager::shared()->userInitiated());
    EXPECT_EQ(toast->model()->state(), UpdateToastState::managedElsewhere());
    const UpdateToastModel::Content shown = UpdateToastModel::content(toast->model()->state());
    EXPECT_EQ(shown.subtitle, QStringLiteral("update tamso where you installed it from"));
}

TEST_F(SettingsViewTest, TextsDescribeThisComputerAndItsDesktop)
{
    // Each card shows once in turn: not linked (with the account note), then linked.
    MacAccountManager *account = MacAccountManager::shared();
    QStringList texts;
    for (const std::optional<QString> &uid : {std::optional<QString>(), std::optional<QString>(QStringLiteral("u1"))}) {
        account->setLinkedUidForTesting(uid);
        for (const QLabel *label : page()->findChildren<QLabel *>()) {
            if (label->isVisibleTo(m_window.get()))
                texts << label->text();
        }
    }
    ASSERT_FALSE(texts.isEmpty());
    const QRegularExpression foreign(QStringLiteral(R"(\bmac\b|menu bar|system settings)"),
                                     QRegularExpression::CaseInsensitiveOption);
    for (const QString &text : texts)
        EXPECT_FALSE(foreign.match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("start tamso when you log in to this computer")));
    EXPECT_TRUE(texts.contains(QStringLiteral("tamso for linux")));
}
