#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMediaPlayer>
#include <QScopeGuard>
#include <QSlider>

#include "IntroTestSupport.h"
#include "TamsoMac/Components/MediaBackend.h"
#include "TamsoMac/Core/MacAvatarStore.h"
#include "TamsoMac/Core/MacFounderNoteComposer.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Views/Onboarding/MacAvatarPickScene.h"
#include "TamsoMac/Views/Onboarding/MacFlowProgressDots.h"
#include "TamsoMac/Views/Onboarding/MacFounderNoteScene.h"
#include "TamsoMac/Views/Onboarding/MacHowItWorksScene.h"
#include "TamsoMac/Views/Onboarding/MacIntroAnswers.h"
#include "TamsoMac/Views/Onboarding/MacIntroPillButton.h"
#include "TamsoMac/Views/Onboarding/MacLoopingVideoView.h"
#include "TamsoMac/Views/Onboarding/MacProjectionScene.h"
#include "TamsoMac/Views/Onboarding/MacPromiseScene.h"
#include "TamsoMac/Views/Onboarding/MacQuestionScene.h"
#include "TamsoMac/Views/Onboarding/MacQuizLoaderView.h"
#include "TamsoMac/Views/Onboarding/MacQuizScene.h"
#include "TamsoMac/Views/Onboarding/MacRevealScene.h"
#include "TestEnvironment.h"
#include "platform/UserDefaults.h"

using namespace std::chrono_literals;

class IntroScenesTest : public TamsoTest
{
protected:
    // Shows a scene at the window's default size; its entrance starts now.
    template<typename Scene> Scene &present(Scene &scene, QSize size = QSize(960, 640))
    {
        scene.resize(size);
        scene.show();
        return scene;
    }

    // A resource bundle with nothing in it, or with one empty file.
    void useEmptyBundle(const QString &file = {})
    {
        const QString root = tempPath() + QStringLiteral("/Empty.bundle");
        QDir().mkpath(root + QStringLiteral("/Images"));
        if (!file.isEmpty()) {
            QFile dummy(root + QLatin1Char('/') + file);
            ASSERT_TRUE(dummy.open(QIODevice::WriteOnly));
            dummy.write("not a video");
        }
        Bundle::setOverrideForTesting(root);
    }
};

TEST_F(IntroScenesTest, QuestionAdvancesOnlyOnceTheSecondLineShows)
{
    int continued = 0;
    MacQuestionScene scene([&continued] { ++continued; });
    present(scene);
    EXPECT_EQ(scene.line1Blur(), 8);
    EXPECT_EQ(scene.line1Opacity(), 0);

    advance(seconds(1.4));
    EXPECT_EQ(scene.line1Opacity(), 1);
    EXPECT_EQ(scene.line1Blur(), 0);

    // Anywhere counts, empty background included; an early click is not remembered.
    advance(seconds(2.399 - 1.4));
    click(&scene, QPoint(20, 600));
    EXPECT_EQ(continued, 0);
    EXPECT_EQ(scene.line2Opacity(), 0);
    advance(1ms);
    EXPECT_EQ(continued, 0);
    click(&scene, QPoint(20, 600));
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(scene.hintOpacity(), 0) << "the click counts before the hint shows";
    click(&scene);
    EXPECT_EQ(continued, 2) << "each click continues again";

    // The darkening is a flash: full at 2.55 s, lifted from 2.6 s, gone at 2.95 s.
    advance(seconds(0.15));
    EXPECT_DOUBLE_EQ(scene.bgDim(), 0.45);
    advance(seconds(0.2));
    EXPECT_GT(scene.bgDim(), 0);
    EXPECT_LT(scene.bgDim(), 0.45);
    advance(seconds(0.2));
    EXPECT_EQ(scene.bgDim(), 0);

    advance(seconds(4.2 - 2.95));
    EXPECT_EQ(scene.hintOpacity(), 0);
    advance(seconds(0.8));
    EXPECT_EQ(scene.hintOpacity(), 1);
    EXPECT_NEAR(scene.line2Opacity(), 1, 1e-3);
    EXPECT_NEAR(scene.line2Offset(), 0, 1e-2);
    EXPECT_NEAR(scene.line2Scale(), 1, 1e-3);
    EXPECT_FALSE(scene.isAnimating());
}

TEST_F(IntroScenesTest, PromiseCountsDownToTheTargetAndStops)
{
    MacPromiseScene scene([] {});
    present(scene);
    advance(seconds(1.4));
    EXPECT_EQ(scene.counter(), 1440);
    EXPECT_TRUE(scene.isCounting());

    QList<int> shown;
    for (int tick = 0; tick < 70; ++tick) {
        advance(MacPromiseScene::countInterval);
        if (shown.isEmpty() || shown.last() != scene.counter())
            shown.append(scene.counter());
    }
    EXPECT_EQ(shown.size(), 58);
    EXPECT_EQ(shown.first(), 1435);
    EXPECT_EQ(shown.at(shown.size() - 2), 1155);
    EXPECT_EQ(shown.last(), 1153) << "the last step is cut short";
    EXPECT_FALSE(scene.isCounting()) << "the firing after the last step stops the timer";
    EXPECT_EQ(MacPromiseScene::nextCount(1153), 1153);
    EXPECT_EQ(MacPromiseScene::nextCount(1157), 1153);
}

TEST_F(IntroScenesTest, LeavingThePromiseStopsTheCountDownWhereItIs)
{
    MacPromiseScene scene([] {});
    present(scene);
    advance(seconds(1.6));
    const int reached = scene.counter();
    EXPECT_LT(reached, 1440);
    EXPECT_GT(reached, 1153);
    scene.sceneWillDisappear();
    EXPECT_FALSE(scene.isCounting());
    advance(seconds(3));
    EXPECT_EQ(scene.counter(), reached);
}

TEST_F(IntroScenesTest, PromiseLinesAndButtonComeInOnSchedule)
{
    int continued = 0;
    MacPromiseScene scene([&continued] { ++continued; });
    present(scene);
    struct Step
    {
        double at;
        double spent;
        double days;
        double keep;
    };
    const Step steps[] = {{2.59, 0, 0, 0}, {3.2, 1, 0, 0}, {4.0, 1, 1, 0}, {4.8, 1, 1, 1}};
    double now = 0;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.at);
        advance(seconds(step.at - now));
        now = step.at;
        EXPECT_EQ(scene.spentOpacity(), step.spent);
        EXPECT_EQ(scene.daysOpacity(), step.days);
        EXPECT_EQ(scene.keepOpacity(), step.keep);
        EXPECT_EQ(scene.ctaOpacity(), step.keep);
    }
    EXPECT_EQ(scene.counterOpacity(), 1);
    EXPECT_EQ(scene.labelOpacity(), 1);
    click(scene.nextButton());
    EXPECT_EQ(continued, 1);
}

TEST_F(IntroScenesTest, AButtonTakesClicksOnceItStartsToShow)
{
    int continued = 0;
    MacPromiseScene scene([&continued] { ++continued; });
    present(scene);
    advance(seconds(4.2));
    click(scene.nextButton());
    EXPECT_EQ(continued, 0) << "invisible";
    advance(seconds(0.05));
    EXPECT_GT(scene.nextButton()->opacity(), 0);
    EXPECT_LT(scene.nextButton()->opacity(), 1);
    click(scene.nextButton());
    EXPECT_EQ(continued, 1) << "fading in is enough";

    // The pill is its text with 44 points at the sides and 12 above and below.
    MacIntroPillButton pill(QStringLiteral("a much longer title than usual"));
    const QFontMetricsF metrics(pill.font());
    EXPECT_EQ(pill.sizeHint().width(), int(std::ceil(metrics.horizontalAdvance(pill.text()) + 88)));
    EXPECT_EQ(pill.sizeHint().height(), int(std::ceil(metrics.height() + 24)));
}

TEST_F(IntroScenesTest, AvatarPickStoresTheChoiceAndUnlocksContinue)
{
    MacAvatarStore *store = MacAvatarStore::shared();
    ASSERT_GE(store->presetIds().size(), 7) << "presets ship with the app";
    int continued = 0;
    MacAvatarPickScene scene([&continued] { ++continued; }, store);
    present(scene);
    advance(seconds(0.6));
    EXPECT_EQ(scene.contentOpacity(), 1);
    EXPECT_FALSE(scene.continueButton()->isEnabled());

    // Six to a row: the seventh starts the second row under the first.
    EXPECT_EQ(MacAvatarPickScene::cell(6, 620).left(), MacAvatarPickScene::cell(0, 620).left());
    EXPECT_EQ(MacAvatarPickScene::cell(6, 620).top(), MacAvatarPickScene::cell(0, 620).top() + 84 + 14);

    const QString id = store->presetIds().at(1);
    click(scene.grid(), scene.thumbRect(id).center().toPoint());
    EXPECT_EQ(store->selectedPresetId(), id);
    EXPECT_EQ(UserDefaults::standard()->string(MacAvatarStore::presetKey), id);
    EXPECT_TRUE(scene.continueButton()->isEnabled());
    advance(1s);
    EXPECT_NEAR(scene.selection(id), 1, 1e-3);

    // The chosen one clicked again stays chosen; a click between thumbnails chooses nothing.
    click(scene.grid(), scene.thumbRect(id).center().toPoint());
    click(scene.grid(), scene.thumbRect(id).topLeft().toPoint());
    EXPECT_EQ(store->selectedPresetId(), id);

    click(scene.continueButton());
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(store->selectedPresetId(), id) << "continue writes nothing";
}

namespace {

// Counts the paint events a widget gets.
class PaintCounter final : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

void flushPaints()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST_F(IntroScenesTest, AChoiceIsDrawnAtOnceOnAGridWithNoBoxOfItsOwn)
{
    MacAvatarStore *store = MacAvatarStore::shared();
    MacAvatarPickScene scene([] {}, store);
    present(scene);
    advance(1s);
    flushPaints();
    // The grid is drawn over the scene's backdrop: nothing fills a box behind it.
    EXPECT_FALSE(scene.grid()->autoFillBackground());

    for (const QString &id : {store->presetIds().at(2), store->presetIds().at(4)}) {
        SCOPED_TRACE(id.toStdString());
        PaintCounter counter(scene.grid());
        click(scene.grid(), scene.thumbRect(id).center().toPoint());
        advance(seconds(0.05));
        flushPaints();
        EXPECT_GT(counter.paints, 0) << "the ring moves without waiting for a resize";
        const int during = counter.paints;
        advance(1s);
        flushPaints();
        EXPECT_GT(counter.paints, during) << "every frame of the spring is drawn";
    }
}

TEST_F(IntroScenesTest, AStoredChoiceWithoutItsSheetStillCountsAsAChoice)
{
    MacAvatarStore *store = MacAvatarStore::shared();
    store->setSelectedPresetId(QStringLiteral("gone"));
    MacAvatarPickScene scene([] {}, store);
    present(scene);
    advance(1s);
    EXPECT_TRUE(scene.continueButton()->isEnabled());
    for (const QString &id : store->presetIds())
        EXPECT_EQ(scene.selection(id), 0) << id.toStdString();
}

TEST_F(IntroScenesTest, QuizAgePageAndScreenTimeRows)
{
    MacIntroAnswers answers;
    MacQuizScene quiz(&answers, [] {});
    present(quiz);
    auto *slider = quiz.findChild<QSlider *>(QStringLiteral("ageSlider"));
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->minimum(), 13);
    EXPECT_EQ(slider->maximum(), 99);
    EXPECT_EQ(slider->value(), 25);
    slider->setValue(42);
    EXPECT_EQ(answers.age(), 42);
    EXPECT_EQ(quiz.capsuleFill(0), 1);
    EXPECT_EQ(quiz.capsuleFill(1), 0);

    click(quiz.findChild<QAbstractButton *>(QStringLiteral("ageNext")));
    EXPECT_EQ(answers.quizStep(), 1) << "at once";
    advance(seconds(0.3));

    // Two quick clicks: the answer is the later one, and the page moves 0.35 s after the first.
    click(quiz.findChild<QAbstractButton *>(QStringLiteral("screenTime.lt2")));
    EXPECT_TRUE(quiz.findChild<QAbstractButton *>(QStringLiteral("screenTime.lt2"))->isChecked());
    advance(seconds(0.2));
    click(quiz.findChild<QAbstractButton *>(QStringLiteral("screenTime.h6to8")));
    EXPECT_EQ(answers.screenTime(), ScreenTimeBucket::h6to8);
    EXPECT_FALSE(quiz.findChild<QAbstractButton *>(QStringLiteral("screenTime.lt2"))->isChecked());
    advance(seconds(0.149));
    EXPECT_EQ(answers.quizStep(), 1);
    advance(1ms);
    EXPECT_EQ(answers.quizStep(), 2);
    advance(seconds(0.35));
    EXPECT_EQ(answers.quizStep(), 2) << "the second click's move changes nothing";
    EXPECT_EQ(answers.screenTime(), ScreenTimeBucket::h6to8);
    EXPECT_EQ(quiz.capsuleFill(2), 1);
}

TEST_F(IntroScenesTest, QuizAnswersSitCentredUnderTheQuestion)
{
    struct Case
    {
        const char *name;
        int step;
        QString firstChoice;
    };
    const Case cases[] = {
        {"screen time rows", 1, QStringLiteral("screenTime.") + rawValue(allScreenTimeBuckets().first())},
        {"reason chips", 2, QStringLiteral("why.") + rawValue(allWhyReasons().first())},
        {"app chips", 3, QStringLiteral("app.") + rawValue(gridCases().first())},
    };
    for (const QSize size : {QSize(960, 640), QSize(1280, 800)}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size.width()));
            MacIntroAnswers answers;
            answers.setQuizStep(c.step);
            MacQuizScene quiz(&answers, [] {});
            present(quiz, size);
            advance(1s);
            auto *choice = quiz.findChild<QAbstractButton *>(c.firstChoice);
            ASSERT_TRUE(choice);
            QWidget *block = choice->parentWidget();
            QWidget *page = block->parentWidget();
            const int blockCentre = block->geometry().center().x();
            EXPECT_NEAR(blockCentre, page->width() / 2, 1)
                << "block " << block->geometry().x() << "+" << block->width() << " on a page " << page->width();
            EXPECT_LE(block->width(), page->width());
            EXPECT_GE(block->width(), 300) << "still as wide as its limit allows";
        }
    }
}

TEST_F(IntroScenesTest, QuizReasonsTakeTwoAndMoveOnEvenIfOneIsTakenBack)
{
    MacIntroAnswers answers;
    answers.setQuizStep(2);
    MacQuizScene quiz(&answers, [] {});
    present(quiz);
    quiz.toggleWhy(WhyReason::boredom);
    quiz.toggleWhy(WhyReason::fomo);
    quiz.toggleWhy(WhyReason::habit);
    EXPECT_EQ(answers.whys(), (QList<WhyReason> {WhyReason::boredom, WhyReason::fomo})) << "a third is refused";
    quiz.toggleWhy(WhyReason::boredom);
    EXPECT_EQ(answers.whys(), QList<WhyReason> {WhyReason::fomo});
    advance(seconds(0.399));
    EXPECT_EQ(answers.quizStep(), 2);
    advance(1ms);
    EXPECT_EQ(answers.quizStep(), 3);
    EXPECT_EQ(answers.whys(), QList<WhyReason> {WhyReason::fomo});
    EXPECT_TRUE(quiz.showsHeader());
}

TEST_F(IntroScenesTest, QuizAppsEndTheQuizOnceAfterTheLoader)
{
    MacIntroAnswers answers;
    answers.setQuizStep(3);
    int done = 0;
    MacQuizScene quiz(&answers, [&done] { ++done; });
    present(quiz);
    click(quiz.findChild<QAbstractButton *>(QStringLiteral("app.tiktok")));
    click(quiz.findChild<QAbstractButton *>(QStringLiteral("app.other")));
    click(quiz.findChild<QAbstractButton *>(QStringLiteral("app.youtube")));
    click(quiz.findChild<QAbstractButton *>(QStringLiteral("app.reddit")));
    EXPECT_EQ(answers.toxicApps(), (QList<ToxicApp> {ToxicApp::tiktok, ToxicApp::other, ToxicApp::youtube}))
        << "other takes one of the three places; a fourth is refused";
    EXPECT_FALSE(quiz.findChild<QAbstractButton *>(QStringLiteral("app.reddit"))->isChecked());

    // Re-picking the third app within the pause arms a second move; the quiz still ends once.
    advance(seconds(0.2));
    quiz.toggleApp(ToxicApp::youtube);
    quiz.toggleApp(ToxicApp::reddit);
    advance(seconds(0.2));
    EXPECT_EQ(answers.quizStep(), MacIntroAnswers::loaderStep);
    EXPECT_TRUE(qobject_cast<MacQuizLoaderView *>(quiz.currentPage()));
    EXPECT_FALSE(quiz.showsHeader());
    EXPECT_EQ(quiz.pageArea(MacIntroAnswers::loaderStep), quiz.rect()) << "the loader takes the whole scene";
    advance(seconds(0.35));
    EXPECT_EQ(quiz.headerOpacity(), 0);

    advance(seconds(6.2 - 0.35 - 0.001));
    EXPECT_EQ(done, 0);
    advance(1ms);
    EXPECT_EQ(done, 1) << "6.6 s after the third choice";
    advance(10s);
    EXPECT_EQ(done, 1);
}

TEST_F(IntroScenesTest, WithoutAUsableMediaBackendTheLoaderStaysEmptyAndTheQuizEnds)
{
    // Plugin folders with nothing that loads: a plugin file that is not one.
    const QString plugins = tempPath() + QStringLiteral("/plugins");
    QDir().mkpath(plugins);
    QFile broken(plugins + QStringLiteral("/libffmpegmediaplugin.so"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a plugin");
    broken.close();
    MediaBackend::setPluginFoldersForTesting(QStringList {plugins});
    const auto restore = qScopeGuard([] { MediaBackend::setPluginFoldersForTesting(std::nullopt); });
    EXPECT_EQ(MediaBackend::chosen(), std::nullopt);

    MacIntroAnswers answers;
    answers.setQuizStep(3);
    int done = 0;
    MacQuizScene quiz(&answers, [&done] { ++done; });
    present(quiz);
    for (const char *app : {"app.tiktok", "app.youtube", "app.reddit"})
        click(quiz.findChild<QAbstractButton *>(QString::fromLatin1(app)));
    advance(seconds(0.4));
    auto *loader = qobject_cast<MacQuizLoaderView *>(quiz.currentPage());
    ASSERT_TRUE(loader);
    EXPECT_EQ(loader->video()->player(), nullptr);
    EXPECT_FALSE(loader->video()->hasFrame());
    advance(10s);
    EXPECT_EQ(done, 1);
}

TEST_F(IntroScenesTest, TheShippedLoopPlaysWhereAMediaBackendExists)
{
    if (!MediaBackend::chosen())
        GTEST_SKIP() << "no Qt Multimedia backend loads on this machine";
    // The choice is the app's own: programs it starts never inherit it.
    const QByteArray before = qgetenv("QT_MEDIA_BACKEND");
    qunsetenv("QT_MEDIA_BACKEND");
    const auto restore = qScopeGuard([&before] { qputenv("QT_MEDIA_BACKEND", before); });

    MacLoopingVideoView video(QStringLiteral("analyzing_loader"), QStringLiteral("mov"));
    ASSERT_TRUE(video.player());
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"));
    video.resize(240, 240);
    video.show();
    // Decoding is real work on a loaded machine: a generous limit, ended by the first frame.
    const bool framed = waitFor([&video] { return video.hasFrame(); }, 30s);
    EXPECT_TRUE(framed) << "no frame decoded; player error: " << video.player()->errorString().toStdString()
                        << ", media status " << int(video.player()->mediaStatus());
    if (framed) {
        const QImage picture = video.grab().toImage();
        bool lit = false;
        for (int y = 0; y < picture.height() && !lit; y += 4) {
            for (int x = 0; x < picture.width() && !lit; x += 4)
                lit = qAlpha(picture.pixel(x, y)) > 0;
        }
        EXPECT_TRUE(lit) << "a decoded frame draws something";
    }
}

TEST_F(IntroScenesTest, LoaderSwapsItsLinesTwiceAndKeepsTheLast)
{
    MacQuizLoaderView loader;
    present(loader);
    EXPECT_EQ(loader.lineIndex(), 0);
    EXPECT_EQ(loader.lineVisible(), 0);
    advance(seconds(0.6));
    EXPECT_EQ(loader.blobVisible(), 1);
    advance(seconds(0.1));
    EXPECT_EQ(loader.lineVisible(), 1);
    advance(seconds(1.0));
    EXPECT_GT(loader.lineVisible(), 0) << "fading out from 1.6 s";
    EXPECT_LT(loader.lineVisible(), 1);
    advance(seconds(0.149));
    EXPECT_EQ(loader.lineIndex(), 0);
    advance(1ms);
    EXPECT_EQ(loader.lineIndex(), 1);
    EXPECT_EQ(loader.lineVisible(), 0) << "the new line starts hidden";
    advance(seconds(3.699 - 1.85));
    EXPECT_EQ(loader.lineIndex(), 1);
    advance(1ms);
    EXPECT_EQ(loader.lineIndex(), 2);
    advance(60s);
    EXPECT_EQ(loader.lineIndex(), 2);
    EXPECT_EQ(loader.lineVisible(), 1);
    EXPECT_EQ(scheduler().pendingCount(), 0) << "nothing runs after the last line";
    EXPECT_EQ(MacQuizLoaderView::lines().size(), 3);
}

TEST_F(IntroScenesTest, VideoViewPlaysMutedAndLoopingOrStaysEmpty)
{
    useEmptyBundle();
    {
        MacLoopingVideoView missing(QStringLiteral("analyzing_loader"), QStringLiteral("mov"));
        missing.resize(240, 240);
        EXPECT_EQ(missing.player(), nullptr);
        const QImage picture = missing.grab().toImage();
        EXPECT_EQ(qAlpha(picture.pixel(120, 120)), 0);

        // The loader keeps its layout without its video.
        MacQuizLoaderView loader;
        present(loader);
        EXPECT_EQ(loader.video()->geometry().size(), QSize(240, 240));
    }

    useEmptyBundle(QStringLiteral("Images/analyzing_loader.mov"));
    MacLoopingVideoView video(QStringLiteral("analyzing_loader"), QStringLiteral("mov"));
    ASSERT_TRUE(video.player());
    EXPECT_EQ(video.player()->audioOutput(), nullptr) << "no sound, ever";
    EXPECT_EQ(video.player()->loops(), QMediaPlayer::Infinite);
    EXPECT_TRUE(video.player()->source().toLocalFile().endsWith(QStringLiteral("Images/analyzing_loader.mov")));

    // The whole picture, aspect kept, centred; black made transparent.
    EXPECT_EQ(MacLoopingVideoView::fittedRect(QSizeF(480, 480), QSizeF(320, 260)), QRectF(30, 0, 260, 260));
    QImage frame(2, 1, QImage::Format_RGB32);
    frame.setPixel(0, 0, qRgb(0, 0, 0));
    frame.setPixel(1, 0, qRgb(100, 200, 150));
    const QImage light = MacLoopingVideoView::lightOnly(frame);
    const auto *pixels = reinterpret_cast<const QRgb *>(light.constScanLine(0));
    EXPECT_EQ(pixels[0], qRgba(0, 0, 0, 0));
    // Laid over black it gives back the frame's own colour.
    EXPECT_EQ(pixels[1], qRgba(100, 200, 150, 200));
}

TEST_F(IntroScenesTest, RevealShowsTheReportAndSpacesTheClosingLine)
{
    int continued = 0;
    MacRevealScene plain(MacTimeReport::fallback(), [&continued] { ++continued; });
    present(plain);
    EXPECT_EQ(plain.figureText(), QStringLiteral("9.2 years"));
    EXPECT_EQ(plain.remainingText(), QStringLiteral("of nonstop scrolling over your next 55 years."));
    EXPECT_EQ(plain.appsText(), QStringLiteral("on social media. at current pace."));
    EXPECT_FALSE(plain.showsReason());
    EXPECT_DOUBLE_EQ(plain.closingTop(), plain.appsBottom() + 12 + 22);

    MacRevealScene withReason(MacTimeReport(25, 6, {WhyReason::habit, WhyReason::stress}, {ToxicApp::tiktok}), [] {});
    present(withReason);
    EXPECT_EQ(withReason.headlineText(), QStringLiteral("on autopilot."));
    EXPECT_EQ(withReason.drivenByText(), QStringLiteral("driven by habit + stress"));
    EXPECT_EQ(withReason.figureText(), QStringLiteral("15.0 years"));
    EXPECT_GT(withReason.closingTop(), withReason.appsBottom() + 12 + 18 + 12 + 22);

    struct Step
    {
        double at;
        bool remaining;
        bool apps;
        bool why;
        bool bridge;
    };
    const Step steps[] = {{0.79, false, false, false, false},
                          {1.39, true, false, false, false},
                          {2.19, true, true, false, false},
                          {3.19, true, true, true, false},
                          {3.8, true, true, true, true}};
    double now = 0;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.at);
        advance(seconds(step.at - now));
        now = step.at;
        EXPECT_EQ(withReason.remainingOpacity() > 0, step.remaining);
        EXPECT_EQ(withReason.sublineOpacity() > 0, step.apps);
        EXPECT_EQ(withReason.whyOpacity() > 0, step.why);
        EXPECT_EQ(withReason.bridgeOpacity() > 0, step.bridge);
        EXPECT_EQ(withReason.ctaOpacity(), withReason.bridgeOpacity());
    }
    EXPECT_EQ(withReason.bridgeOpacity(), 1);
    EXPECT_NEAR(withReason.statOpacity(), 1, 1e-2);
    click(plain.continueButton());
    EXPECT_EQ(continued, 1);
}

TEST_F(IntroScenesTest, ProjectionDrawsThePlanThenTheFigures)
{
    MacProjectionScene scene(MacTimeReport::fallback(), [] {});
    present(scene);
    EXPECT_EQ(scene.weekText(), QStringLiteral("you keep: 13 hours / week"));
    EXPECT_EQ(scene.yearsText(), QStringLiteral("that's 4.1 years of your life."));
    EXPECT_EQ(scene.graphRect().size(), QSizeF(520, 210));
    // Before the entrance only the captions show.
    for (double value :
         {scene.headerOpacity(), scene.graphProgress(), scene.markOpacity(), scene.heroOpacity(), scene.ctaOpacity()})
        EXPECT_EQ(value, 0);

    advance(seconds(1.2));
    EXPECT_EQ(scene.headerOpacity(), 1);
    EXPECT_GT(scene.graphProgress(), 0.3);
    EXPECT_LT(scene.graphProgress(), 0.7);
    EXPECT_EQ(scene.markOpacity(), scene.graphProgress()) << "the marks come in with the curve";
    EXPECT_EQ(scene.heroOpacity(), 0);
    advance(seconds(1.8));
    for (double value : {scene.graphProgress(), scene.markOpacity(), scene.heroOpacity(), scene.ctaOpacity()})
        EXPECT_EQ(value, 1);

    // A narrow window narrows the graph, never its height.
    MacProjectionScene narrow(MacTimeReport::fallback(), [] {});
    present(narrow, QSize(500, 640));
    EXPECT_EQ(narrow.graphRect().size(), QSizeF(420, 210));
}

TEST_F(IntroScenesTest, HowItWorksRevealsTheRuleLineByLine)
{
    using Style = MacHowItWorksScene::LineStyle;
    const Style strong {QStringLiteral("Outfit-SemiBold"), 0.92, 1, 0};
    const Style earlier {QStringLiteral("Outfit-Medium"), 0.55, 1, 0};
    const Style hidden {QStringLiteral("Outfit-Medium"), 0.55, 0, 8};
    EXPECT_EQ(MacHowItWorksScene::lineStyle(0, 0), hidden);
    EXPECT_EQ(MacHowItWorksScene::lineStyle(0, 1), strong);
    EXPECT_EQ(MacHowItWorksScene::lineStyle(0, 2), earlier);
    EXPECT_EQ(MacHowItWorksScene::lineStyle(1, 2), strong);
    EXPECT_EQ(MacHowItWorksScene::lineStyle(2, 2), hidden);
    EXPECT_EQ(MacHowItWorksScene::lineStyle(2, 3), strong);
    EXPECT_EQ(MacHowItWorksScene::loopLines().at(1).at(0), QChar(0x2212)) << "a minus sign, not a hyphen";

    MacHowItWorksScene scene([] {});
    present(scene);
    const QRectF third = scene.lineRect(2);
    const std::pair<double, int> reveal[] = {{0.499, 0}, {0.5, 1}, {1.499, 1}, {1.5, 2}, {2.5, 3}, {10, 3}};
    double now = 0;
    for (const auto &[at, lines] : reveal) {
        SCOPED_TRACE(at);
        advance(seconds(at - now));
        now = at;
        EXPECT_EQ(scene.visibleLines(), lines);
    }
    EXPECT_EQ(scene.lineRect(2), third) << "hidden lines keep their place";
    EXPECT_EQ(scene.cardsOpacity(), 1);
    EXPECT_EQ(scene.ctaOpacity(), 1);
    for (int i = 0; i < 2; ++i)
        EXPECT_DOUBLE_EQ(scene.cardRect(i).width(), (520 - 12) / 2.0);
    // Two cards of equal width, each as tall as its own texts need (at least 130 points) with its content
    // from the top, centred on one line: the second card's longer subtitle makes it the taller one.
    for (const QSize size : {QSize(960, 640), QSize(700, 600)}) {
        SCOPED_TRACE(size.width());
        scene.resize(size);
        for (int i = 0; i < 2; ++i) {
            const QRectF card = scene.cardRect(i);
            const QRectF content = scene.cardContentRect(i);
            EXPECT_DOUBLE_EQ(card.height(), std::max(130.0, content.height() + 2 * 18)) << i;
            EXPECT_DOUBLE_EQ(content.top(), card.top() + 18) << i;
        }
        EXPECT_LT(scene.cardRect(0).height(), scene.cardRect(1).height());
        EXPECT_DOUBLE_EQ(scene.cardRect(0).center().y(), scene.cardRect(1).center().y());
    }
}

TEST_F(IntroScenesTest, FounderNoteLaysOutTheLetterAndFadesItInOrder)
{
    const MacFounderNote note
        = MacFounderNoteComposer::compose(24, {ToxicApp::instagram}, {WhyReason::sleep}, {QStringLiteral("en")});
    int continued = 0;
    MacFounderNoteScene scene(note, [&continued] { ++continued; });
    present(scene, QSize(1400, 900));
    ASSERT_TRUE(scene.showsPhoto());
    EXPECT_EQ(scene.columnRect().width(), 480);
    EXPECT_EQ(scene.photoRect().size(), QSizeF(180, 180));
    EXPECT_DOUBLE_EQ(scene.photoRect().center().x(), scene.columnRect().center().x());
    EXPECT_DOUBLE_EQ(scene.headingRect().top(), scene.photoRect().bottom() + 24);
    EXPECT_GT(scene.paragraphRect(0).height(),
              1.5 * QFontMetricsF(appFont(QStringLiteral("Outfit-Regular"), 15)).height())
        << "long paragraphs wrap";
    EXPECT_LE(scene.paragraphRect(0).width(), 480);

    const QList<TextRun> runs = MacFounderNoteScene::styled(note.paragraphs.at(0));
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs.at(1).text, QStringLiteral("Instagram"));
    EXPECT_EQ(runs.at(1).font, appFont(QStringLiteral("Outfit-SemiBold"), 15));
    EXPECT_EQ(runs.at(0).font, appFont(QStringLiteral("Outfit-Regular"), 15));

    const std::pair<double, int> paragraphs[] = {{0.199, 0}, {0.2, 1}, {0.35, 2}, {0.5, 3}};
    double now = 0;
    for (const auto &[at, visible] : paragraphs) {
        SCOPED_TRACE(at);
        advance(seconds(at - now));
        now = at;
        EXPECT_EQ(scene.paragraphsVisible(), visible);
    }
    EXPECT_EQ(scene.headingOpacity(), 1);
    advance(seconds(0.95 - now));
    EXPECT_EQ(scene.signatureOpacity(), 0);
    advance(seconds(0.25));
    EXPECT_GT(scene.signatureOpacity(), 0);
    EXPECT_EQ(scene.ctaOpacity(), 0);
    advance(seconds(0.1));
    EXPECT_GT(scene.ctaOpacity(), 0);
    click(scene.continueButton());
    click(scene.continueButton());
    EXPECT_EQ(continued, 2) << "every use ends the introduction";
}

TEST_F(IntroScenesTest, AMissingFounderPhotoLeavesItOut)
{
    useEmptyBundle();
    const MacFounderNote note = MacFounderNoteComposer::compose(40, {}, {}, {QStringLiteral("en")});
    MacFounderNoteScene scene(note, [] {});
    present(scene);
    EXPECT_FALSE(scene.showsPhoto());
    EXPECT_DOUBLE_EQ(scene.headingRect().top(), scene.columnRect().top());
    advance(2s);
    EXPECT_EQ(scene.paragraphsVisible(), 3);
    EXPECT_EQ(scene.signatureOpacity(), 1);
}

TEST_F(IntroScenesTest, ProgressDotsSpringTheHighlightAlong)
{
    MacFlowProgressDots dots(14, 0);
    EXPECT_EQ(dots.capsuleNow(0).width, 16);
    EXPECT_EQ(dots.capsuleNow(0).opacity, 0.55);
    for (int i = 1; i < 14; ++i) {
        EXPECT_EQ(dots.capsuleNow(i).width, 5);
        EXPECT_EQ(dots.capsuleNow(i).opacity, 0.18);
    }
    EXPECT_EQ(MacFlowProgressDots::restingWidth(14), 16 + 13 * 5 + 13 * 5);

    dots.show();
    dots.setCurrent(1);
    advance(seconds(0.1));
    // Mid-spring the new capsule grows while the old one shrinks.
    EXPECT_GT(dots.capsuleNow(1).width, 5);
    EXPECT_LT(dots.capsuleNow(0).width, 16);
    advance(2s);
    EXPECT_NEAR(dots.capsuleNow(1).width, 16, 1e-2);
    EXPECT_NEAR(dots.capsuleNow(0).width, 5, 1e-2);

    dots.setCurrent(14);
    advance(2s);
    for (int i = 0; i < 14; ++i)
        EXPECT_NEAR(dots.capsuleNow(i).width, 5, 1e-2) << "an index outside the row highlights nothing";
}
