#include <QAbstractButton>

#include "IntroTestSupport.h"
#include "TamsoMac/Core/MacAvatarStore.h"
#include "TamsoMac/Views/Onboarding/MacAvatarPickScene.h"
#include "TamsoMac/Views/Onboarding/MacCinematicIntroView.h"
#include "TamsoMac/Views/Onboarding/MacFlowProgressDots.h"
#include "TamsoMac/Views/Onboarding/MacFounderNoteScene.h"
#include "TamsoMac/Views/Onboarding/MacHowItWorksScene.h"
#include "TamsoMac/Views/Onboarding/MacIntroAnswers.h"
#include "TamsoMac/Views/Onboarding/MacIntroPillButton.h"
#include "TamsoMac/Views/Onboarding/MacProjectionScene.h"
#include "TamsoMac/Views/Onboarding/MacPromiseScene.h"
#include "TamsoMac/Views/Onboarding/MacQuizScene.h"
#include "TamsoMac/Views/Onboarding/MacRevealScene.h"
#include "TestEnvironment.h"

using namespace std::chrono_literals;

class IntroFlowTest : public TamsoTest
{
protected:
    void SetUp() override
    {
        TamsoTest::SetUp();
        m_view = std::make_unique<MacCinematicIntroView>([this] { ++m_finished; });
        m_view->resize(960, 640);
        m_view->show();
    }

    void TearDown() override
    {
        m_view.reset();
        TamsoTest::TearDown();
    }

    MacCinematicIntroView &view() { return *m_view; }
    template<typename Scene> Scene *scene() { return qobject_cast<Scene *>(view().sceneWidget()); }

    // Waits for the scene's button to show, then uses it.
    void pressContinue(double after)
    {
        advance(seconds(after));
        auto *button = view().sceneWidget()->findChild<MacIntroPillButton *>();
        ASSERT_TRUE(button);
        click(button);
    }

    // From the opening question to the first quiz page, the way a user gets there.
    void walkToQuiz()
    {
        advance(seconds(2.4));
        click(view().sceneWidget());
        ASSERT_EQ(view().scene(), IntroScene::promise);
        pressContinue(4.3);
        ASSERT_EQ(view().scene(), IntroScene::avatarPick);
        advance(1s);
        auto *pick = scene<MacAvatarPickScene>();
        click(pick->grid(), pick->thumbRect(MacAvatarStore::shared()->presetIds().first()).center().toPoint());
        click(pick->continueButton());
        ASSERT_EQ(view().scene(), IntroScene::quiz);
    }

    std::unique_ptr<MacCinematicIntroView> m_view;
    int m_finished = 0;
};

TEST_F(IntroFlowTest, ScenesAndDotsFollowTheirOrder)
{
    for (int raw = 0; raw <= 7; ++raw) {
        ASSERT_TRUE(introSceneFromRawValue(raw));
        EXPECT_EQ(rawValue(*introSceneFromRawValue(raw)), raw);
    }
    EXPECT_FALSE(introSceneFromRawValue(-1));
    EXPECT_FALSE(introSceneFromRawValue(8));

    struct Case
    {
        IntroScene scene;
        int quizStep;
        int dot;
    };
    const Case cases[]
        = {{IntroScene::question, 0, 0},    {IntroScene::promise, 0, 1},    {IntroScene::avatarPick, 0, 2},
           {IntroScene::quiz, 0, 3},        {IntroScene::quiz, 3, 6},       {IntroScene::quiz, 4, 6},
           {IntroScene::reveal, 4, 7},      {IntroScene::projection, 4, 8}, {IntroScene::howItWorks, 4, 9},
           {IntroScene::founderNote, 4, 10}};
    for (const Case &c : cases) {
        SCOPED_TRACE(rawValue(c.scene) * 10 + c.quizStep);
        EXPECT_EQ(MacCinematicIntroView::flowStep(c.scene, c.quizStep), c.dot);
    }
}

TEST_F(IntroFlowTest, AUserWalksFromTheQuestionToTheFounderNote)
{
    EXPECT_EQ(view().scene(), IntroScene::question);
    EXPECT_EQ(view().progressDots()->total(), 14);
    EXPECT_EQ(view().progressDots()->current(), 0);
    // The dots sit in the top-trailing corner and let clicks through to the scene.
    const QRect dots = view().progressDots()->geometry();
    EXPECT_EQ(dots.right() + 1, 960 - 20);
    EXPECT_EQ(dots.top(), 24);
    EXPECT_TRUE(view().progressDots()->testAttribute(Qt::WA_TransparentForMouseEvents));
    advance(seconds(2.4));
    QWidget *target = view().childAt(dots.center());
    EXPECT_EQ(target, view().sceneWidget());
    click(target, target->mapFrom(&view(), dots.center()));
    ASSERT_EQ(view().scene(), IntroScene::promise);
    EXPECT_EQ(view().progressDots()->current(), 1);

    pressContinue(4.3);
    advance(1s);
    auto *pick = scene<MacAvatarPickScene>();
    ASSERT_TRUE(pick);
    click(pick->grid(), pick->thumbRect(MacAvatarStore::shared()->presetIds().first()).center().toPoint());
    click(pick->continueButton());
    ASSERT_EQ(view().scene(), IntroScene::quiz);
    EXPECT_EQ(view().progressDots()->current(), 3);

    // The age stays at 25 and the screen-time page gets no answer: the report counts 4 hours.
    advance(1s);
    click(view().sceneWidget()->findChild<QAbstractButton *>(QStringLiteral("ageNext")));
    EXPECT_EQ(view().progressDots()->current(), 4);
    view().answers()->setQuizStep(2);
    auto *quiz = scene<MacQuizScene>();
    quiz->toggleWhy(WhyReason::dopamine);
    quiz->toggleWhy(WhyReason::habit);
    advance(seconds(0.4));
    EXPECT_EQ(view().progressDots()->current(), 6);
    for (ToxicApp app : {ToxicApp::twitter, ToxicApp::facebook, ToxicApp::telegram})
        quiz->toggleApp(app);
    advance(seconds(0.4));
    EXPECT_EQ(view().answers()->quizStep(), 4);
    EXPECT_EQ(view().progressDots()->current(), 6) << "the loader keeps the last question's dot";
    EXPECT_FALSE(view().report());

    advance(seconds(6.2));
    ASSERT_EQ(view().scene(), IntroScene::reveal);
    ASSERT_TRUE(view().report());
    EXPECT_EQ(*view().report(),
              MacTimeReport(25, 4, {WhyReason::dopamine, WhyReason::habit},
                            {ToxicApp::twitter, ToxicApp::facebook, ToxicApp::telegram}));
    EXPECT_EQ(scene<MacRevealScene>()->report(), *view().report()) << "the report is set as the reveal comes in";
    EXPECT_EQ(view().progressDots()->current(), 7);

    pressContinue(3.3);
    ASSERT_EQ(view().scene(), IntroScene::projection);
    EXPECT_EQ(scene<MacProjectionScene>()->weekText(), QStringLiteral("you keep: 13 hours / week"));
    pressContinue(2.5);
    ASSERT_EQ(view().scene(), IntroScene::howItWorks);
    pressContinue(3.8);
    ASSERT_EQ(view().scene(), IntroScene::founderNote);
    EXPECT_EQ(view().progressDots()->current(), 10);

    auto *note = scene<MacFounderNoteScene>();
    EXPECT_EQ(note->note().photoName, QStringLiteral("founder_photo_dry"));
    EXPECT_EQ(plainText(note->note().paragraphs.at(0)).contains(QStringLiteral("X")), true);
    EXPECT_EQ(m_finished, 0);
    pressContinue(1.3);
    click(note->continueButton());
    EXPECT_EQ(m_finished, 2) << "each use calls the host; the introduction stays until it is removed";
    EXPECT_EQ(view().scene(), IntroScene::founderNote);
}

TEST_F(IntroFlowTest, ScenesCrossFadeForPointFourFiveSeconds)
{
    advance(seconds(2.4));
    QPointer<MacIntroSceneWidget> question = view().sceneWidget();
    click(question);
    click(question);
    EXPECT_EQ(view().scene(), IntroScene::promise) << "repeated clicks change nothing more";
    auto *promise = scene<MacPromiseScene>();
    ASSERT_TRUE(promise);
    EXPECT_TRUE(promise->hasAppeared()) << "the incoming scene starts its entrance as it fades in";
    advance(seconds(0.449));
    EXPECT_TRUE(question);
    EXPECT_TRUE(question->testAttribute(Qt::WA_TransparentForMouseEvents)) << "a leaving scene takes no clicks";
    advance(1ms);
    EXPECT_FALSE(question) << "gone once faded out";
    EXPECT_EQ(promise->graphicsEffect(), nullptr);
}

TEST_F(IntroFlowTest, DelayedStepsDieWithTheIntroduction)
{
    walkToQuiz();
    view().answers()->setQuizStep(3);
    auto *quiz = scene<MacQuizScene>();
    for (ToxicApp app : {ToxicApp::tiktok, ToxicApp::youtube, ToxicApp::reddit})
        quiz->toggleApp(app);
    advance(seconds(0.4));
    EXPECT_EQ(view().answers()->quizStep(), 4);
    m_view.reset();
    advance(20s);
    EXPECT_EQ(scheduler().pendingCount(), 0);
    EXPECT_EQ(m_finished, 0);
}
