// A new user's first run of the real application on the test display, by clicks and keys only: the
// welcome page, every scene of the introduction, the permissions, the tracked apps and the ready page,
// until the window shows the main window. The app draws its controls itself, so where each one sits is
// read from the same page laid out here at the window's size. Waits are real and bounded.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QLineEdit>
#include <QProcess>

#include <memory>

#include "TamsoMac/Core/MacAvatarStore.h"
#include "TamsoMac/Core/MacFounderNoteComposer.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Models/MacTimeReport.h"
#include "TamsoMac/Models/ScreenTimeBucket.h"
#include "TamsoMac/Models/ToxicApp.h"
#include "TamsoMac/Models/WhyReason.h"
#include "TamsoMac/Views/Onboarding/MacAvatarPickScene.h"
#include "TamsoMac/Views/Onboarding/MacFounderNoteScene.h"
#include "TamsoMac/Views/Onboarding/MacHowItWorksScene.h"
#include "TamsoMac/Views/Onboarding/MacIntroAnswers.h"
#include "TamsoMac/Views/Onboarding/MacIntroPillButton.h"
#include "TamsoMac/Views/Onboarding/MacOnboardingView.h"
#include "TamsoMac/Views/Onboarding/MacPaintedButton.h"
#include "TamsoMac/Views/Onboarding/MacPermissionsStepView.h"
#include "TamsoMac/Views/Onboarding/MacProjectionScene.h"
#include "TamsoMac/Views/Onboarding/MacPromiseScene.h"
#include "TamsoMac/Views/Onboarding/MacQuestionScene.h"
#include "TamsoMac/Views/Onboarding/MacQuizScene.h"
#include "TamsoMac/Views/Onboarding/MacReadyPage.h"
#include "TamsoMac/Views/Onboarding/MacRevealScene.h"
#include "TamsoMac/Views/Onboarding/MacTrackedAppsPicker.h"
#include "TamsoMac/Views/Onboarding/MacWelcomePage.h"
#include "X11Fixture.h"
#include "platform/linux/EwmhWindowAccess.h"

using namespace std::chrono_literals;

namespace {

struct WalkApp
{
    QString id;
    QString name;
};

// Apps nobody tracks by default, found by one search.
const QList<WalkApp> kApps {{QStringLiteral("org.example.WalkappOne"), QStringLiteral("Walkapp One")},
                            {QStringLiteral("org.example.WalkappTwo"), QStringLiteral("Walkapp Two")},
                            {QStringLiteral("org.example.WalkappThree"), QStringLiteral("Walkapp Three")}};
const QString kSearch = QStringLiteral("walkapp");

// Lets real time pass while the app animates.
void pause(std::chrono::milliseconds duration)
{
    waitUntil([] { return false; }, duration);
}

class OnboardingWalk : public X11Test
{
protected:
    void SetUp() override
    {
        X11Test::SetUp();
        registerFonts();
        // The app keeps its settings apart from this process, whose own pages must not write over them.
        m_appConfig = tempPath() + QStringLiteral("/app-config");
        QList<InstalledApplication> installed;
        for (const WalkApp &app : kApps) {
            writeDesktopEntry(app.id,
                              QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=true\n").arg(app.name));
            installed.append({app.id, app.name, {}, {}});
        }
        // The pages laid out here see the desktop the app sees.
        platform().workspace.setInstalledApplications(installed);
        platform().accessibility.setTrusted(EwmhWindowAccess::isAvailable());
    }

    void TearDown() override
    {
        if (m_app && m_app->state() != QProcess::NotRunning) {
            m_app->kill();
            m_app->waitForFinished(3000);
        }
        X11Test::TearDown();
    }

    void startApp()
    {
        QProcessEnvironment settings;
        settings.insert(QStringLiteral("XDG_CONFIG_HOME"), m_appConfig);
        m_app = startTamso(settings);
        ASSERT_TRUE(m_app);
    }

    // What the app keeps under a key, read straight from its settings file (a settings object would move
    // a file it cannot read aside, under the running app): the value inside its type tag, or nothing.
    QJsonValue stored(const QString &key) const
    {
        QFile file(m_appConfig + QStringLiteral("/TamsoMac/defaults.json"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QJsonObject tagged = QJsonDocument::fromJson(file.readAll()).object().value(key).toObject();
        return tagged.isEmpty() ? QJsonValue() : QJsonValue(*tagged.begin());
    }

    QStringList storedStrings(const QString &key) const
    {
        QStringList strings;
        for (const QJsonValue &item : stored(key).toArray())
            strings.append(item.toObject().value(QLatin1String("string")).toString());
        return strings;
    }

    // The app's top-level window as the window manager lists it.
    xcb_window_t appWindow()
    {
        for (uint32_t window : x()->property32(x()->root(), x()->atom("_NET_CLIENT_LIST"))) {
            if (x()->property32(window, x()->atom("_NET_WM_PID")).value(0) == uint32_t(m_app->processId()))
                return window;
        }
        return XCB_WINDOW_NONE;
    }

    bool isViewable(xcb_window_t window)
    {
        xcb_connection_t *c = x()->connection();
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr), &std::free);
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // The window's inside on the screen.
    QRect screenGeometry(xcb_window_t window)
    {
        xcb_connection_t *c = x()->connection();
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, x()->root(), 0, 0), nullptr),
            &std::free);
        if (!geometry || !origin)
            return {};
        return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    }

    // A page of the flow laid out here as the app lays it out: below the flow's top band, the window's
    // width. Scenes of the introduction take the whole window.
    template<typename Widget> Widget *laidOut(Widget *widget, bool page)
    {
        m_mirror.reset(widget);
        widget->setAttribute(Qt::WA_DontShowOnScreen);
        const int top = page ? MacOnboardingView::topSpace : 0;
        m_mirrorOrigin = QPoint(0, top);
        widget->setGeometry(QRect(QPoint(0, top), m_window.size() - QSize(0, top)));
        widget->show();
        activateLayouts(widget);
        return widget;
    }

    // Lays out what changed, scroll areas' contents included, as the next turn of the event loop would.
    static void activateLayouts(QWidget *widget)
    {
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            if (QLayout *layout = widget->layout())
                layout->activate();
            for (QWidget *child : widget->findChildren<QWidget *>()) {
                if (QLayout *layout = child->layout())
                    layout->activate();
            }
        }
    }

    // Where a control of the page laid out here sits on the screen.
    QPoint onScreen(QWidget *control, QPoint at = {}) const
    {
        if (!control)
            return {};
        const QPoint inPage = control->mapTo(m_mirror.get(), at.isNull() ? control->rect().center() : at);
        return m_window.topLeft() + m_mirrorOrigin + inPage;
    }

    void click(QPoint at)
    {
        ASSERT_FALSE(at.isNull()) << "no such control";
        clickOnScreen(at);
        // Lets the press and the release arrive before anything else happens.
        pause(150ms);
    }

    void type(const QString &text)
    {
        QProcess typist;
        typist.start(QStringLiteral("xdotool"),
                     {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
        ASSERT_TRUE(typist.waitForFinished(5000));
        ASSERT_EQ(typist.exitCode(), 0) << "xdotool could not type";
    }

    // Clicks a scene's button once the app shows it, which the same scene here, in virtual time, says how
    // long after its start that is.
    void clickWhenShown(MacIntroPillButton *button)
    {
        std::chrono::milliseconds shownAfter {0};
        while (button->opacity() < 1 && shownAfter < 20s) {
            advance(100ms);
            shownAfter += 100ms;
        }
        pause(shownAfter + 1s);
        click(onScreen(button));
    }

    // A choice of the quiz page on screen, laid out here at that page.
    QPoint quizChoice(MacIntroAnswers *answers, MacQuizScene *scene, int step, const QString &name)
    {
        answers->setQuizStep(step);
        activateLayouts(scene);
        return onScreen(scene->currentPage()->findChild<QAbstractButton *>(name));
    }

    QString m_appConfig;
    std::unique_ptr<QProcess> m_app;
    QRect m_window;
    std::unique_ptr<QWidget> m_mirror;
    QPoint m_mirrorOrigin;
};

} // namespace

TEST_F(OnboardingWalk, ANewUserWalksTheFirstRunIntoTheMainWindow)
{
    startApp();
    xcb_window_t window = XCB_WINDOW_NONE;
    ASSERT_TRUE(waitUntil([&] { return (window = appWindow()) != XCB_WINDOW_NONE && isViewable(window); }, 15s))
        << "no window";
    ASSERT_TRUE(waitUntil([&] { return !(m_window = screenGeometry(window)).isEmpty(); }, 15s));
    pause(1s);

    // Welcome: "i'm new to tamso".
    auto *welcome = laidOut(new MacWelcomePage(MacOnboardingView::appLogo(), {}, {}), true);
    click(onScreen(welcome->newUserButton()));

    // The opening question takes a click anywhere once its second line is there.
    pause(std::chrono::milliseconds(qRound64(MacQuestionScene::secondLineAt * 1000)) + 800ms);
    auto *question = laidOut(new MacQuestionScene({}), false);
    click(onScreen(question));

    clickWhenShown(laidOut(new MacPromiseScene({}), false)->nextButton());

    // A companion, stored at once, then on.
    auto *avatars = laidOut(new MacAvatarPickScene({}, MacAvatarStore::shared()), false);
    const QString preset = MacAvatarStore::shared()->presetIds().value(1);
    ASSERT_FALSE(preset.isEmpty());
    pause(1s);
    click(onScreen(avatars->grid(), avatars->thumbRect(preset).center().toPoint()));
    ASSERT_TRUE(waitUntil([&] { return stored(MacAvatarStore::presetKey).toString() == preset; }, 15s))
        << "the avatar was not chosen";
    click(onScreen(avatars->continueButton()));

    // The quiz: age as it stands, a screen time, two reasons, three apps; then the analysing pause.
    pause(1s);
    auto *answers = new MacIntroAnswers;
    auto *quiz = laidOut(new MacQuizScene(answers, {}), false);
    answers->setParent(quiz);
    click(quizChoice(answers, quiz, 0, QStringLiteral("ageNext")));
    pause(1s);
    click(quizChoice(answers, quiz, 1, QStringLiteral("screenTime.") + rawValue(allScreenTimeBuckets().at(2))));
    pause(1500ms);
    QList<WhyReason> whys;
    for (int i = 0; i < MacQuizScene::maxWhys; ++i) {
        whys.append(allWhyReasons().at(i));
        click(quizChoice(answers, quiz, 2, QStringLiteral("why.") + rawValue(whys.last())));
    }
    pause(1500ms);
    QList<ToxicApp> apps;
    for (int i = 0; i < MacQuizScene::maxApps; ++i) {
        apps.append(gridCases().at(i));
        click(quizChoice(answers, quiz, 3, QStringLiteral("app.") + rawValue(apps.last())));
    }
    pause(std::chrono::milliseconds(qRound64((MacQuizScene::appsDelay + MacQuizScene::loaderSeconds) * 1000)));

    // The report, the projection, how it works and the founder's note each go on by their button.
    clickWhenShown(laidOut(new MacRevealScene(MacTimeReport::fallback(), {}), false)->continueButton());
    clickWhenShown(laidOut(new MacProjectionScene(MacTimeReport::fallback(), {}), false)->continueButton());
    clickWhenShown(laidOut(new MacHowItWorksScene({}), false)->continueButton());
    const MacFounderNote note = MacFounderNoteComposer::compose(int(MacIntroAnswers().age()), apps, whys);
    clickWhenShown(laidOut(new MacFounderNoteScene(note, {}), false)->continueButton());

    // Permissions: on, by "continue" when everything is granted, else by "skip for now".
    pause(1500ms);
    auto *permissions = laidOut(new MacPermissionsStepView({}), true);
    click(onScreen(permissions->skipButton()->isVisible() ? static_cast<QWidget *>(permissions->skipButton())
                                                          : permissions->continueButton()));

    // The tracked apps: typed into the search, three picked, confirmed.
    pause(1500ms);
    QList<InstalledApplication> installed;
    for (const WalkApp &app : kApps)
        installed.append({app.id, app.name, {}, {}});
    auto *picker = laidOut(new MacTrackedAppsPicker(MacOnboardingView::orderedApps(installed), {}), true);
    click(onScreen(picker->searchField()));
    type(kSearch);
    picker->setSearch(kSearch);
    // The typing reaches the app, and the list here is laid out anew.
    pause(300ms);
    activateLayouts(picker);
    const auto tracked = [&] {
        const QStringList ids = storedStrings(QStringLiteral("socialSelection.bundleIds"));
        return std::all_of(kApps.begin(), kApps.end(), [&](const WalkApp &app) { return ids.contains(app.id); });
    };
    // A loaded machine may not have filtered the app's list by the time of a click, which then lands on
    // another row: each app not yet stored is clicked again until all three are.
    QElapsedTimer picking;
    picking.start();
    while (!tracked() && picking.elapsed() < 40'000) {
        for (const WalkApp &app : kApps) {
            if (storedStrings(QStringLiteral("socialSelection.bundleIds")).contains(app.id))
                continue;
            click(onScreen(picker->row(QStringLiteral("app:") + app.id)));
            waitUntil([&] { return storedStrings(QStringLiteral("socialSelection.bundleIds")).contains(app.id); }, 2s);
        }
    }
    ASSERT_TRUE(tracked()) << "the three apps were not tracked; stored: "
                           << storedStrings(QStringLiteral("socialSelection.bundleIds")).join(u' ').toStdString();
    click(onScreen(picker->confirmButton()));

    // Ready: "start without it" completes onboarding, and the window shows the main window, whose
    // first-day tutorial notes the first use.
    pause(1500ms);
    EXPECT_FALSE(stored(QStringLiteral("onboardingCompleted")).toBool());
    EXPECT_TRUE(stored(QStringLiteral("TamsoMac_FirstUseDate")).isNull()) << "the main window came early";
    auto *ready = laidOut(new MacReadyPage(MacOnboardingView::appStoreQR().value_or(QImage()), {}, {}), true);
    click(onScreen(ready->startButton()));
    ASSERT_TRUE(waitUntil([&] { return stored(QStringLiteral("onboardingCompleted")).toBool(); }, 15s))
        << "onboarding was not completed";
    EXPECT_TRUE(waitUntil([&] { return !stored(QStringLiteral("TamsoMac_FirstUseDate")).isNull(); }, 15s))
        << "no main window";
    EXPECT_TRUE(tracked()) << "the choice was kept";
    EXPECT_TRUE(isViewable(window));
    EXPECT_EQ(m_app->state(), QProcess::Running);
}
