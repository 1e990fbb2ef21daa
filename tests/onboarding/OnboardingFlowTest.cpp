#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "IntroTestSupport.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Core/SocialSelection.h"
#include "TamsoMac/Helpers/ProductLinks.h"
#include "TamsoMac/Views/Onboarding/MacCinematicIntroView.h"
#include "TamsoMac/Views/Onboarding/MacFlowProgressDots.h"
#include "TamsoMac/Views/Onboarding/MacHeroIcon.h"
#include "TamsoMac/Views/Onboarding/MacIntroPillButton.h"
#include "TamsoMac/Views/Onboarding/MacOnboardingView.h"
#include "TamsoMac/Views/Onboarding/MacPaintedButton.h"
#include "TamsoMac/Views/Onboarding/MacPermissionsStepView.h"
#include "TamsoMac/Views/Onboarding/MacReadyPage.h"
#include "TamsoMac/Views/Onboarding/MacTrackedAppsPicker.h"
#include "TamsoMac/Views/Onboarding/MacWelcomePage.h"
#include "TamsoMac/Views/Social/MacQRPairingView.h"
#include "TestEnvironment.h"
#include "platform/UserDefaults.h"

using namespace std::chrono_literals;

namespace {

InstalledApplication app(const QString &id, const QString &name)
{
    return {id, name, {}, QStringLiteral("/usr/share/applications/") + id + QStringLiteral(".desktop")};
}

} // namespace

class OnboardingFlowTest : public TamsoTest
{
protected:
    void SetUp() override
    {
        TamsoTest::SetUp();
        // Something is missing, so the permission step offers "skip for now".
        platform().accessibility.setTrusted(false);
        platform().workspace.setInstalledApplications(
            {app(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor")),
             app(QStringLiteral("ru.keepcoder.Telegram"), QStringLiteral("Telegram"))});
    }
    void TearDown() override
    {
        m_view.reset();
        TamsoTest::TearDown();
    }

    MacOnboardingView &open()
    {
        m_view = std::make_unique<MacOnboardingView>();
        m_view->resize(960, 640);
        m_view->show();
        return *m_view;
    }

    // Lets the page change end, then clicks the control like a user.
    void clickWhenSettled(QWidget *widget)
    {
        advance(1s);
        ASSERT_TRUE(widget);
        click(widget);
    }

    template<typename Page> Page *page() { return qobject_cast<Page *>(m_view->currentPage()); }

    std::optional<MacOnboardingView::Dots> shownDots()
    {
        MacFlowProgressDots *dots = m_view->progressDots();
        if (!dots || !dots->isVisible())
            return std::nullopt;
        return MacOnboardingView::Dots {dots->total(), dots->current()};
    }

    bool completed() const { return SocialSelection::shared()->onboardingCompleted(); }

    std::unique_ptr<MacOnboardingView> m_view;
};

TEST_F(OnboardingFlowTest, NewUserWalksEveryPageAndOnlyStartWithoutItCompletes)
{
    MacOnboardingView &view = open();
    EXPECT_EQ(view.page(), 0);
    EXPECT_FALSE(shownDots()) << "no dots on the welcome page";

    click(page<MacWelcomePage>()->newUserButton());
    EXPECT_TRUE(view.showsCinematicIntro());
    EXPECT_FALSE(view.isPhoneUser());
    EXPECT_EQ(view.page(), 0) << "the welcome page does not slide away";
    EXPECT_FALSE(shownDots()) << "the introduction draws its own";

    view.introFinished();
    EXPECT_FALSE(view.showsCinematicIntro());
    ASSERT_EQ(view.page(), 1);
    ASSERT_TRUE(page<MacPermissionsStepView>());
    EXPECT_EQ(shownDots()->total, 14);
    EXPECT_EQ(shownDots()->current, 11);

    clickWhenSettled(page<MacPermissionsStepView>()->skipButton());
    ASSERT_EQ(view.page(), 2);
    EXPECT_EQ(shownDots()->current, 12);

    clickWhenSettled(page<MacTrackedAppsPicker>()->confirmButton());
    ASSERT_EQ(view.page(), 3);
    EXPECT_EQ(shownDots()->current, 13);
    EXPECT_FALSE(completed()) << "a new user's picker only moves on";

    // Linking from the ready page, even successfully, leaves the flow where it is.
    clickWhenSettled(page<MacReadyPage>()->linkAccountButton());
    ASSERT_TRUE(view.showsQRPairing());
    view.qrSheet()->dismiss();
    EXPECT_EQ(view.page(), 3);
    EXPECT_FALSE(completed());

    click(page<MacReadyPage>()->startButton());
    EXPECT_TRUE(completed());
    EXPECT_TRUE(UserDefaults::standard()->boolValue(QStringLiteral("onboardingCompleted")));
    EXPECT_TRUE(UserDefaults::standard()->boolValue(QStringLiteral("launchAtLogin"))) << "switched on by default";
    EXPECT_TRUE(platform().loginItems.isRegistered());
    EXPECT_EQ(view.page(), 3) << "completion changes no page";
}

TEST_F(OnboardingFlowTest, PhoneUserLinksGrantsPicksAndIsDone)
{
    MacOnboardingView &view = open();
    click(page<MacWelcomePage>()->phoneUserButton());
    EXPECT_TRUE(view.isPhoneUser());
    ASSERT_TRUE(view.showsQRPairing());
    EXPECT_EQ(view.qrSheet()->sheetSize(), QSize(460, 640));
    EXPECT_TRUE(qobject_cast<MacQRPairingView *>(view.qrSheet()->content())) << "the real pairing view";
    EXPECT_EQ(view.page(), 0);

    // Closed without linking: on to the permissions all the same.
    view.qrSheet()->dismiss();
    ASSERT_EQ(view.page(), 1);
    EXPECT_EQ(shownDots()->total, 3);
    EXPECT_EQ(shownDots()->current, 1);

    clickWhenSettled(page<MacPermissionsStepView>()->skipButton());
    ASSERT_EQ(view.page(), 2);
    EXPECT_EQ(shownDots()->current, 2);

    clickWhenSettled(page<MacTrackedAppsPicker>()->confirmButton());
    EXPECT_TRUE(completed());
    EXPECT_EQ(view.page(), 2) << "the ready page never shows";
}

TEST_F(OnboardingFlowTest, PageNumbersDotsAndRelaunch)
{
    struct Case
    {
        const char *name;
        int page;
        MacOnboardingView::Page shown;
    };
    const Case pages[] = {
        {"0: welcome", 0, MacOnboardingView::Page::welcome},
        {"1: permissions", 1, MacOnboardingView::Page::permissions},
        {"2: picker", 2, MacOnboardingView::Page::picker},
        {"3: ready", 3, MacOnboardingView::Page::ready},
        {"past the end: ready", 7, MacOnboardingView::Page::ready},
    };
    for (const Case &c : pages) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MacOnboardingView::pageShown(c.page), c.shown);
    }
    EXPECT_FALSE(MacOnboardingView::progressDots(0, false));
    EXPECT_FALSE(MacOnboardingView::progressDots(0, true));

    // A start before completion begins at the welcome page; what was chosen stays.
    MacOnboardingView &first = open();
    first.chooseNewUser();
    first.introFinished();
    first.permissionsContinued();
    SocialSelection::shared()->toggleDomain(QStringLiteral("youtube.com"));
    m_view.reset();
    MacOnboardingView &again = open();
    EXPECT_EQ(again.page(), 0);
    EXPECT_FALSE(again.isPhoneUser());
    EXPECT_FALSE(SocialSelection::shared()->domains().contains(QStringLiteral("youtube.com")));
}

TEST_F(OnboardingFlowTest, AppsComeDefaultsFirstThenByNameEachIdOnce)
{
    const QList<InstalledApplication> installed {
        app(QStringLiteral("org.gnome.Zed"), QStringLiteral("zed")),
        app(QStringLiteral("ru.keepcoder.Telegram"), QStringLiteral("Telegram")),
        app(QStringLiteral("org.gnome.Calc"), QStringLiteral("Calc")),
        app(QStringLiteral("com.hnc.Discord"), QStringLiteral("Discord")),
        app(QStringLiteral("org.other.Calc"), QStringLiteral("calc")),
        app(QStringLiteral("ru.keepcoder.Telegram"), QStringLiteral("Telegram (Flatpak)")),
        app(QStringLiteral("com.tinyspeck.slackmacgap"), QStringLiteral("Slack")),
    };
    QStringList order;
    for (const InstalledApplication &a : MacOnboardingView::orderedApps(installed))
        order.append(a.bundleId);
    // Defaults (Discord, Telegram) lead although "calc" sorts first; equal lower-cased names keep their
    // order; Slack is known but not tracked by default; the second Telegram is dropped.
    EXPECT_EQ(order,
              (QStringList {QStringLiteral("com.hnc.Discord"), QStringLiteral("ru.keepcoder.Telegram"),
                            QStringLiteral("org.gnome.Calc"), QStringLiteral("org.other.Calc"),
                            QStringLiteral("com.tinyspeck.slackmacgap"), QStringLiteral("org.gnome.Zed")}));

    MacOnboardingView &view = open();
    ASSERT_EQ(view.apps().size(), 2);
    EXPECT_EQ(view.apps().first().name, QStringLiteral("Telegram"));
}

TEST_F(OnboardingFlowTest, WelcomeLogoFallsBackToTheFlame)
{
    QImage logo(64, 64, QImage::Format_ARGB32);
    logo.fill(Qt::red);
    EXPECT_TRUE(MacWelcomePage(logo, {}, {}).logo()->showsImage());
    EXPECT_FALSE(MacWelcomePage(QImage(), {}, {}).logo()->showsImage());
    EXPECT_FALSE(MacOnboardingView::appLogo().isNull()) << "the bundle brings its logo";
}

TEST_F(OnboardingFlowTest, StoreCodeReadsAsTheStorePageAndIsMadeOnce)
{
    const std::optional<QImage> code = MacOnboardingView::appStoreQR();
    ASSERT_TRUE(code);
    EXPECT_EQ(code->width() % 8, 0);
    EXPECT_EQ(MacOnboardingView::appStoreQR()->cacheKey(), code->cacheKey());
    EXPECT_FALSE(MacReadyPage(QImage(), {}, {}).storeCard()) << "no code, no card";

    const QString reader = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (reader.isEmpty())
        GTEST_SKIP() << "zbarimg is not installed";
    // A reader needs the white margin the card gives the code.
    QImage framed(code->width() + 64, code->height() + 64, QImage::Format_RGB32);
    framed.fill(Qt::white);
    QPainter(&framed).drawImage(32, 32, *code);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("code.png"));
    ASSERT_TRUE(framed.save(path));
    QProcess zbar;
    zbar.start(reader, {QStringLiteral("--raw"), QStringLiteral("-q"), path});
    ASSERT_TRUE(zbar.waitForFinished(10000));
    EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), ProductLinks::phoneAppStorePage().toString());
}
