#include <QAbstractButton>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocale>
#include <QSlider>
#include <QTest>

#include <optional>

#include "Gallery.h"
#include "GalleryFixture.h"
#include "TamsoMac/App/TamsoWindowGroup.h"
#include "TamsoMac/Core/MacAvatarStore.h"
#include "TamsoMac/Views/Onboarding/MacAvatarPickScene.h"
#include "TamsoMac/Views/Onboarding/MacCinematicIntroView.h"
#include "TamsoMac/Views/Onboarding/MacIntroAnswers.h"
#include "TamsoMac/Views/Onboarding/MacIntroPillButton.h"
#include "TamsoMac/Views/Onboarding/MacLoopingVideoView.h"
#include "TamsoMac/Views/Onboarding/MacQuizLoaderView.h"
#include "TamsoMac/Views/Onboarding/MacQuizScene.h"

using namespace std::chrono_literals;

namespace {

// What the walk answers, as a user in the middle of the range would.
struct Answers
{
    double age = 25;
    ScreenTimeBucket screenTime = ScreenTimeBucket::h6to8;
    QList<WhyReason> whys = {WhyReason::habit, WhyReason::stress};
    // Both reasons taken back before the page moves on: the report then has no reason.
    bool takeReasonsBack = false;
    QList<ToxicApp> apps = {ToxicApp::tiktok, ToxicApp::youtube, ToxicApp::instagram};
};

// Where the walk stops: a scene, and within the quiz a page; then what the user does there.
struct Stop
{
    IntroScene scene;
    int quizStep = 0;
    std::function<void(MacQuizScene *quiz)> then = {};
};

// Lets virtual time run without frames in between: only the scheduler moves the introduction.
void pass(GalleryFixture &fixture, std::chrono::milliseconds duration)
{
    fixture.sandbox().scheduler().advance(duration);
    QCoreApplication::processEvents();
}

void click(QWidget *widget)
{
    if (widget)
        QTest::mouseClick(widget, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// Waits until the scene's continue button has come in, then presses it.
void pressContinue(MacCinematicIntroView *intro, GalleryFixture &fixture, std::chrono::milliseconds entrance)
{
    pass(fixture, entrance);
    click(intro->sceneWidget()->findChild<MacIntroPillButton *>());
}

QAbstractButton *choice(MacQuizScene *quiz, const QString &name)
{
    return quiz->findChild<QAbstractButton *>(name);
}

// Walks the introduction from its first scene to the stop, clicking what a user clicks.
void walk(MacCinematicIntroView *intro, const Stop &stop, const Answers &answers, GalleryFixture &fixture)
{
    const auto reached = [&] {
        return intro->scene() == stop.scene
            && (stop.scene != IntroScene::quiz || intro->answers()->quizStep() >= stop.quizStep);
    };
    // One step after another until the stop: each returns once its scene or page is on screen.
    const QList<std::function<void()>> steps = {
        [&] {
            pass(fixture, 2400ms);
            click(intro->sceneWidget());
        },
        [&] { pressContinue(intro, fixture, 4300ms); },
        [&] { pressContinue(intro, fixture, 700ms); },
        [&] {
            auto *quiz = qobject_cast<MacQuizScene *>(intro->sceneWidget());
            intro->answers()->setAge(answers.age);
            click(choice(quiz, QStringLiteral("ageNext")));
            pass(fixture, 400ms);
        },
        [&] {
            auto *quiz = qobject_cast<MacQuizScene *>(intro->sceneWidget());
            click(choice(quiz, QStringLiteral("screenTime.") + rawValue(answers.screenTime)));
            pass(fixture, 400ms);
        },
        [&] {
            auto *quiz = qobject_cast<MacQuizScene *>(intro->sceneWidget());
            for (WhyReason reason : answers.whys)
                click(choice(quiz, QStringLiteral("why.") + rawValue(reason)));
            if (answers.takeReasonsBack) {
                for (WhyReason reason : answers.whys)
                    click(choice(quiz, QStringLiteral("why.") + rawValue(reason)));
            }
            pass(fixture, 400ms);
        },
        [&] {
            auto *quiz = qobject_cast<MacQuizScene *>(intro->sceneWidget());
            for (ToxicApp app : answers.apps)
                click(choice(quiz, QStringLiteral("app.") + rawValue(app)));
            pass(fixture, 400ms);
        },
        [&] { pass(fixture, 6200ms); },
        [&] { pressContinue(intro, fixture, 3300ms); },
        [&] { pressContinue(intro, fixture, 2500ms); },
        [&] { pressContinue(intro, fixture, 3800ms); },
    };
    for (const auto &step : steps) {
        if (reached())
            break;
        step();
    }
    if (stop.then)
        stop.then(qobject_cast<MacQuizScene *>(intro->sceneWidget()));
}

// The window's frame as the onboarding flow gives it to the introduction: the whole client area.
class IntroWindow final : public QWidget
{
public:
    IntroWindow()
        : m_intro(new MacCinematicIntroView({}, this))
    {
    }

    MacCinematicIntroView *intro() const { return m_intro; }

protected:
    void resizeEvent(QResizeEvent *) override { m_intro->setGeometry(rect()); }

private:
    MacCinematicIntroView *m_intro;
};

// The smallest window the app allows.
constexpr QSize kSmallestWindow {800, 560};

// A scene walked to and pictured some time into its entrance.
Shot introShot(const QString &name, Stop stop, std::chrono::milliseconds into, Answers answers = {},
               QSize size = TamsoWindowGroup::defaultSize, std::function<void(GalleryFixture &)> setUp = {})
{
    return Shot {.name = name,
                 .make = [](GalleryFixture &) { return new IntroWindow; },
                 .size = size,
                 .setUp = std::move(setUp),
                 .shown =
                     [stop, answers](QWidget *widget, GalleryFixture &fixture) {
                         walk(static_cast<IntroWindow *>(widget)->intro(), stop, answers, fixture);
                     },
                 .settle = into};
}

// The loader's glow is a real video decoded in real time: wait a moment for its first frame.
Shot loaderShot(const QString &name, std::chrono::milliseconds into)
{
    Shot shot = introShot(name, {IntroScene::quiz, MacIntroAnswers::loaderStep}, into);
    shot.shown = [walkThere = shot.shown](QWidget *widget, GalleryFixture &fixture) {
        walkThere(widget, fixture);
        MacCinematicIntroView *intro = static_cast<IntroWindow *>(widget)->intro();
        const auto *loader = intro->sceneWidget()->findChild<MacQuizLoaderView *>();
        const QDeadlineTimer deadline(3s);
        while (loader && !loader->video()->hasFrame() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    return shot;
}

// Shows the note in Russian: the user's interface language for this one picture.
class LocaleForShot final : public QObject
{
public:
    LocaleForShot(const QLocale &locale, QObject *owner)
        : QObject(owner)
        , m_saved(QLocale())
    {
        QLocale::setDefault(locale);
    }
    ~LocaleForShot() override { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

} // namespace

void addIntroShots(Gallery &gallery)
{
    const Answers family {.age = 41};
    const Answers withoutReason {.takeReasonsBack = true};
    const auto noAvatar = [](GalleryFixture &) { MacAvatarStore::shared()->setSelectedPresetId(std::nullopt); };
    const auto quizPage = [](int step, std::function<void(MacQuizScene *)> then = {}) {
        return Stop {IntroScene::quiz, step, std::move(then)};
    };

    gallery.add(introShot(QStringLiteral("intro-question-start"), {IntroScene::question}, 600ms));
    gallery.add(introShot(QStringLiteral("intro-question-end"), {IntroScene::question}, 5s));
    gallery.add(introShot(QStringLiteral("intro-promise-start"), {IntroScene::promise}, 1800ms));
    gallery.add(introShot(QStringLiteral("intro-promise-end"), {IntroScene::promise}, 5s));
    gallery.add(introShot(QStringLiteral("intro-avatar-pick-start"), {IntroScene::avatarPick}, 300ms, {},
                          TamsoWindowGroup::defaultSize, noAvatar));
    gallery.add(introShot(QStringLiteral("intro-avatar-pick-end"), {IntroScene::avatarPick}, 1s, {},
                          TamsoWindowGroup::defaultSize, noAvatar));
    gallery.add(introShot(QStringLiteral("intro-avatar-pick-chosen"), {IntroScene::avatarPick}, 1s));
    // Each quiz page as it comes in, and with its answers chosen just before it moves on.
    gallery.add(introShot(QStringLiteral("intro-quiz-age"), quizPage(0), 1s));
    gallery.add(introShot(
        QStringLiteral("intro-quiz-age-moved"),
        quizPage(0, [](MacQuizScene *quiz) { quiz->findChild<QSlider *>(QStringLiteral("ageSlider"))->setValue(63); }),
        300ms));
    gallery.add(introShot(QStringLiteral("intro-quiz-screen-time"), quizPage(1), 1s));
    gallery.add(introShot(QStringLiteral("intro-quiz-screen-time-chosen"),
                          quizPage(1, [](MacQuizScene *quiz) { quiz->chooseScreenTime(ScreenTimeBucket::h4to6); }),
                          200ms));
    gallery.add(introShot(QStringLiteral("intro-quiz-reasons"), quizPage(2), 1s));
    gallery.add(introShot(QStringLiteral("intro-quiz-reasons-one-chosen"),
                          quizPage(2, [](MacQuizScene *quiz) { quiz->toggleWhy(WhyReason::procrastination); }), 300ms));
    gallery.add(introShot(QStringLiteral("intro-quiz-apps"), quizPage(3), 1s));
    gallery.add(introShot(QStringLiteral("intro-quiz-apps-two-chosen"),
                          quizPage(3,
                                   [](MacQuizScene *quiz) {
                                       quiz->toggleApp(ToxicApp::tiktok);
                                       quiz->toggleApp(ToxicApp::other);
                                   }),
                          300ms));
    gallery.add(loaderShot(QStringLiteral("intro-quiz-loader-start"), 500ms));
    gallery.add(loaderShot(QStringLiteral("intro-quiz-loader-end"), 4500ms));
    gallery.add(introShot(QStringLiteral("intro-reveal-start"), {IntroScene::reveal}, 1500ms));
    gallery.add(introShot(QStringLiteral("intro-reveal-end"), {IntroScene::reveal}, 4s));
    gallery.add(introShot(QStringLiteral("intro-reveal-without-reason"), {IntroScene::reveal}, 4s, withoutReason));
    gallery.add(introShot(QStringLiteral("intro-projection-start"), {IntroScene::projection}, 1100ms));
    gallery.add(introShot(QStringLiteral("intro-projection-end"), {IntroScene::projection}, 3200ms));
    gallery.add(introShot(QStringLiteral("intro-how-it-works-start"), {IntroScene::howItWorks}, 1600ms));
    gallery.add(introShot(QStringLiteral("intro-how-it-works-end"), {IntroScene::howItWorks}, 4500ms));
    gallery.add(introShot(QStringLiteral("intro-founder-note-start"), {IntroScene::founderNote}, 400ms));
    gallery.add(introShot(QStringLiteral("intro-founder-note-end"), {IntroScene::founderNote}, 2s));
    gallery.add(introShot(QStringLiteral("intro-founder-note-family"), {IntroScene::founderNote}, 2s, family));
    gallery.add(introShot(QStringLiteral("intro-founder-note-family-smallest-window"), {IntroScene::founderNote}, 2s,
                          family, kSmallestWindow));
    Shot russian = introShot(QStringLiteral("intro-founder-note-russian"), {IntroScene::founderNote}, 2s);
    russian.make = [](GalleryFixture &) {
        auto *window = new IntroWindow;
        new LocaleForShot(QLocale(QLocale::Russian, QLocale::Russia), window);
        return window;
    };
    gallery.add(russian);
}
