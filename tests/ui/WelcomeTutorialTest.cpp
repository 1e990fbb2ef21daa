#include <functional>

#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/MacWelcomeDialogManager.h"
#include "TestEnvironment.h"
#include "platform/SharedInstances.h"
#include "platform/UserDefaults.h"

using namespace std::chrono_literals;
using Step = MacWelcomeDialogManager::Step;

class WelcomeTutorialTest : public TamsoTest
{
protected:
    UserDefaults *defaults() { return UserDefaults::standard(); }
    MacWelcomeDialogManager *tutorial() { return MacWelcomeDialogManager::shared(); }

    // A tutorial created now whose stored step was written on another launch.
    void storeStep(Step step, const QDateTime &firstUse, const QDateTime &stepDate)
    {
        defaults()->set(MacWelcomeDialogManager::firstUseDateKey, firstUse);
        defaults()->set(QStringLiteral("TamsoMac_WelcomeDialogStep"), qint64(static_cast<int>(step)));
        defaults()->set(QStringLiteral("TamsoMac_WelcomeDialogStepDate"), stepDate);
    }

    // Walks a fresh tutorial to a step the way the user does.
    void walkTo(Step step)
    {
        MacWelcomeDialogManager *t = tutorial();
        while (t->currentStep() != step) {
            if (t->currentStep() == Step::moodDemo) {
                for (MacAvatarFrame mood : allMacAvatarFrames())
                    t->setDemoMood(mood);
            }
            if (t->currentStep() == Step::swipePrompt)
                t->didSwipeToYesterday();
            else
                t->advance();
        }
    }
};

TEST_F(WelcomeTutorialTest, FirstShowingStartsAtWelcomeAndRecordsToday)
{
    EXPECT_TRUE(tutorial()->isActive());
    EXPECT_EQ(tutorial()->currentStep(), Step::welcome);
    EXPECT_EQ(defaults()->date(MacWelcomeDialogManager::firstUseDateKey), clock().now());
    EXPECT_TRUE(MacWelcomeDialogManager::isFirstLaunchDay());
    clock().advance(24h);
    EXPECT_FALSE(MacWelcomeDialogManager::isFirstLaunchDay());
}

TEST_F(WelcomeTutorialTest, AnAccountLinkedBeforehandKeepsItFromEverStarting)
{
    MacAccountManager::shared()->setLinkedUidForTesting(QStringLiteral("uid-1"));
    EXPECT_FALSE(tutorial()->isActive());
    EXPECT_TRUE(defaults()->boolValue(QStringLiteral("TamsoMac_HasSeenWelcomeDialog")));
}

TEST_F(WelcomeTutorialTest, AFirstUseDateThatIsNotADateKeepsItOff)
{
    defaults()->set(MacWelcomeDialogManager::firstUseDateKey, QStringLiteral("today"));
    EXPECT_FALSE(tutorial()->isActive());
    EXPECT_EQ(defaults()->value(MacWelcomeDialogManager::firstUseDateKey), QVariant(QStringLiteral("today")));
}

TEST_F(WelcomeTutorialTest, StepsTextsAndTransitions)
{
    MacWelcomeDialogManager *t = tutorial();
    using Content = MacWelcomeDialogManager::StepContent;
    EXPECT_EQ(t->content(),
              (Content {QStringLiteral("Hey! I'm a little version of you that lives here 👋"),
                        QStringLiteral("continue"), false}));

    t->advance();
    EXPECT_EQ(t->currentStep(), Step::moodDemo);
    EXPECT_EQ(t->content(),
              (Content {QStringLiteral("The more we scroll, the sadder I get. Try it:"), std::nullopt, true}));
    t->setDemoMood(MacAvatarFrame::mildSad);
    t->setDemoMood(MacAvatarFrame::mildSad);
    EXPECT_EQ(t->triedMoods().size(), 1u);
    EXPECT_EQ(t->demoMood(), MacAvatarFrame::mildSad);
    EXPECT_EQ(t->content(), (Content {QStringLiteral("See the difference? Try all four 👆"), std::nullopt, true}));
    t->setDemoMood(MacAvatarFrame::bigJoy);
    t->setDemoMood(MacAvatarFrame::mildHappy);
    EXPECT_EQ(t->content().buttonTitle, std::nullopt);
    t->setDemoMood(MacAvatarFrame::deepSad);
    EXPECT_EQ(t->content(),
              (Content {QStringLiteral("See? Less scrolling, happier me 😊"), QStringLiteral("I see!"), true}));

    t->advance();
    EXPECT_EQ(t->currentStep(), Step::tokensExplained);
    EXPECT_EQ(t->demoMood(), std::nullopt) << "leaving the mood demo puts the avatar back";
    EXPECT_EQ(t->content().buttonTitle, QStringLiteral("Let's keep them!"));
    EXPECT_EQ(defaults()->integer(QStringLiteral("TamsoMac_WelcomeDialogStep")), 2);

    t->didSwipeToYesterday();
    EXPECT_EQ(t->currentStep(), Step::tokensExplained) << "a swipe before it was asked for moves nothing";
    t->advance();
    EXPECT_EQ(t->currentStep(), Step::swipePrompt);
    EXPECT_EQ(t->content(),
              (Content {QStringLiteral("Our welcome tokens are on the yesterday card — drag it open to the right 👉"),
                        std::nullopt, false}));
    t->advance();
    EXPECT_EQ(t->currentStep(), Step::claimPrompt) << "the inline action is the caller's to withhold";

    t->didCompleteClaim();
    EXPECT_EQ(t->currentStep(), Step::done);
    EXPECT_EQ(t->content(),
              (Content {QStringLiteral("We're all set! 🏆 Let's go!"), QStringLiteral("Let's go"), false}));
    t->didCompleteClaim();
    EXPECT_EQ(t->currentStep(), Step::done);

    t->advance();
    EXPECT_FALSE(t->isActive());
    EXPECT_EQ(t->currentStep(), Step::done);
    EXPECT_TRUE(defaults()->boolValue(QStringLiteral("TamsoMac_HasSeenWelcomeDialog")));
    EXPECT_FALSE(defaults()->contains(QStringLiteral("TamsoMac_WelcomeDialogStep")));
    EXPECT_FALSE(defaults()->contains(QStringLiteral("TamsoMac_WelcomeDialogStepDate")));
}

TEST_F(WelcomeTutorialTest, EventsOutOfTurnChangeNothing)
{
    struct Case
    {
        const char *name;
        Step at;
        std::function<void(MacWelcomeDialogManager *)> event;
        Step expected;
    };
    const Case cases[] = {
        {"a claim at the welcome jumps to done", Step::welcome, [](auto *t) { t->didCompleteClaim(); }, Step::done},
        {"a claim at the swipe prompt jumps to done", Step::swipePrompt, [](auto *t) { t->didCompleteClaim(); },
         Step::done},
        {"the swipe to yesterday at the welcome is ignored", Step::welcome, [](auto *t) { t->didSwipeToYesterday(); },
         Step::welcome},
        {"the swipe to yesterday at the claim prompt is ignored", Step::claimPrompt,
         [](auto *t) { t->didSwipeToYesterday(); }, Step::claimPrompt},
        {"a mood chosen outside the demo keeps the step", Step::tokensExplained,
         [](auto *t) { t->setDemoMood(MacAvatarFrame::bigJoy); }, Step::tokensExplained},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        walkTo(c.at);
        c.event(tutorial());
        EXPECT_EQ(tutorial()->currentStep(), c.expected);
        EXPECT_TRUE(tutorial()->isActive());
        resetSharedInstancesForTesting();
        defaults()->remove(QStringLiteral("TamsoMac_WelcomeDialogStep"));
        defaults()->remove(QStringLiteral("TamsoMac_WelcomeDialogStepDate"));
    }
}

TEST_F(WelcomeTutorialTest, EndedTutorialIgnoresEverything)
{
    MacWelcomeDialogManager *t = tutorial();
    t->complete();
    t->advance();
    t->didCompleteClaim();
    EXPECT_FALSE(t->isActive());
    EXPECT_EQ(t->currentStep(), Step::welcome);
    EXPECT_FALSE(defaults()->contains(QStringLiteral("TamsoMac_WelcomeDialogStep")));

    resetSharedInstancesForTesting();
    EXPECT_FALSE(tutorial()->isActive()) << "once seen, never again";
}

TEST_F(WelcomeTutorialTest, StoredStepIsRestoredOnlyFromTheSameDay)
{
    const QDateTime now = clock().now();
    const QDateTime earlier = now.addSecs(-3 * 3600);
    struct Case
    {
        const char *name;
        QDateTime firstUse;
        QDateTime stepDate;
        QVariant storedStep;
        bool expectedActive;
        Step expectedStep;
        bool keysKept;
    };
    const Case cases[] = {
        {"a relaunch the same day resumes the step", earlier, earlier, qint64(2), true, Step::tokensExplained, true},
        {"a relaunch on another day does not run and keeps the keys", now.addDays(-1), now.addDays(-1), qint64(2),
         false, Step::welcome, true},
        {"a step stored on another day than the first use starts over", earlier, now.addDays(-2), qint64(2), true,
         Step::welcome, false},
        {"an unknown step starts over", earlier, earlier, qint64(9), true, Step::welcome, false},
        {"a negative step starts over", earlier, earlier, qint64(-1), true, Step::welcome, false},
        {"a step that is not a number starts over", earlier, earlier, QVariant(QStringLiteral("2")), true,
         Step::welcome, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        defaults()->set(MacWelcomeDialogManager::firstUseDateKey, c.firstUse);
        defaults()->set(QStringLiteral("TamsoMac_WelcomeDialogStep"), c.storedStep);
        defaults()->set(QStringLiteral("TamsoMac_WelcomeDialogStepDate"), c.stepDate);
        EXPECT_EQ(tutorial()->isActive(), c.expectedActive);
        EXPECT_EQ(tutorial()->currentStep(), c.expectedStep);
        EXPECT_EQ(defaults()->contains(QStringLiteral("TamsoMac_WelcomeDialogStep")), c.keysKept);
        EXPECT_EQ(defaults()->contains(QStringLiteral("TamsoMac_WelcomeDialogStepDate")), c.keysKept);
        resetSharedInstancesForTesting();
    }
}

TEST_F(WelcomeTutorialTest, StepDateKeepsTheFirstStoredStepsTime)
{
    const QDateTime first = clock().now();
    tutorial()->advance();
    clock().advance(10min);
    tutorial()->advance();
    EXPECT_EQ(defaults()->date(QStringLiteral("TamsoMac_WelcomeDialogStepDate")), first);
}

TEST_F(WelcomeTutorialTest, ReplyPoolsComeInOrder)
{
    MacWelcomeDialogManager *t = tutorial();
    const QStringList &friendly = MacWelcomeDialogManager::blockedTapFriendlyPhrases();
    const QStringList &annoyed = MacWelcomeDialogManager::blockedTapAnnoyedPhrases();
    QStringList taps;
    for (int i = 0; i < 12; ++i)
        taps.append(t->blockedTapPhrase());
    EXPECT_EQ(taps.mid(0, 6), friendly);
    EXPECT_EQ(taps.mid(6, 5), annoyed);
    EXPECT_EQ(taps.at(11), annoyed.at(0)) << "the annoyed replies cycle for ever";

    const QStringList &wrong = MacWelcomeDialogManager::wrongSwipePhrases();
    QStringList swipes;
    for (int i = 0; i < 6; ++i)
        swipes.append(t->wrongActionPhrase());
    EXPECT_EQ(swipes, wrong + QStringList({wrong.at(4)}));

    walkTo(Step::swipePrompt);
    t->didSwipeToYesterday();
    EXPECT_EQ(t->wrongActionCount(), 0);
    EXPECT_EQ(t->wrongActionPhrase(), wrong.at(0)) << "reaching yesterday starts the wrong-swipe replies over";

    const QStringList &early = MacWelcomeDialogManager::earlySwipePhrases();
    QStringList earlies;
    for (int i = 0; i < 7; ++i)
        earlies.append(t->earlySwipePhrase());
    EXPECT_EQ(earlies, early + QStringList({early.at(4), early.at(4)}));

    EXPECT_EQ(friendly.at(0), QStringLiteral("Ooh, we'll get to that — let me finish first 😊"));
    EXPECT_EQ(early.at(3), QStringLiteral("Almost… hear me out first"));
}

TEST_F(WelcomeTutorialTest, TemporaryMessageLastsFiveSecondsEach)
{
    MacWelcomeDialogManager *t = tutorial();
    t->setTemporaryMessage(QStringLiteral("first"));
    advance(3s);
    t->setTemporaryMessage(QStringLiteral("second"));
    advance(2s + 500ms);
    EXPECT_EQ(t->temporaryMessage(), QStringLiteral("second")) << "the first reply's timer must not clear the second";
    advance(2500ms);
    EXPECT_EQ(t->temporaryMessage(), std::nullopt);

    t->setTemporaryMessage(QStringLiteral("third"));
    walkTo(Step::swipePrompt);
    t->didSwipeToYesterday();
    EXPECT_EQ(t->temporaryMessage(), std::nullopt) << "reaching yesterday clears the reply at once";
}

TEST_F(WelcomeTutorialTest, LinkingAnAccountEndsItForGood)
{
    MacWelcomeDialogManager *t = tutorial();
    walkTo(Step::swipePrompt);
    t->setTemporaryMessage(QStringLiteral("reply"));
    MacAccountManager::shared()->setLinkedUidForTesting(QStringLiteral("uid-1"));
    scheduler().runPending();
    EXPECT_FALSE(t->isActive());
    EXPECT_EQ(t->temporaryMessage(), std::nullopt);
    EXPECT_FALSE(defaults()->contains(QStringLiteral("TamsoMac_WelcomeDialogStep")));

    MacAccountManager::shared()->setLinkedUidForTesting(std::nullopt);
    scheduler().runPending();
    resetSharedInstancesForTesting();
    EXPECT_FALSE(tutorial()->isActive()) << "unlinking later does not bring it back";
}
