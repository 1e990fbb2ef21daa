#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "TamsoMac/Components/MacAvatarSpeechSection.h"
#include "TamsoMac/Components/MacSwipeRightHintChevrons.h"
#include "TamsoMac/Components/MacWelcomeMoodChips.h"
#include "TamsoMac/Core/MacWelcomeDialogManager.h"
#include "TestEnvironment.h"

using namespace std::chrono_literals;

class SpeechSectionTest : public TamsoTest
{
protected:
    void TearDown() override
    {
        m_window.reset();
        TamsoTest::TearDown();
    }

    // Puts a widget on screen in a window of its own.
    template<typename W> W *onScreen(W *widget)
    {
        m_window = std::make_unique<QWidget>();
        // A dark backdrop, as on the dashboard, so the white text can be seen in a picture.
        QPalette palette = m_window->palette();
        palette.setColor(QPalette::Window, Qt::black);
        m_window->setPalette(palette);
        m_window->setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(m_window.get());
        layout->addWidget(widget);
        m_window->resize(480, 240);
        m_window->show();
        return widget;
    }

    std::unique_ptr<QWidget> m_window;
};

TEST_F(SpeechSectionTest, GraphemesKeepEmojiWhole)
{
    struct Case
    {
        const char *name;
        QString text;
        QStringList expected;
    };
    const Case cases[] = {
        {"plain letters", QStringLiteral("Hi!"), {QStringLiteral("H"), QStringLiteral("i"), QStringLiteral("!")}},
        {"an emoji with a skin tone is one step",
         QStringLiteral("ok 👋🏽"),
         {QStringLiteral("o"), QStringLiteral("k"), QStringLiteral(" "), QStringLiteral("👋🏽")}},
        {"a family joined by zero-width joiners is one step",
         QStringLiteral("👨‍👩‍👧"),
         {QStringLiteral("👨‍👩‍👧")}},
        {"a flag is one step", QStringLiteral("🇩🇪!"), {QStringLiteral("🇩🇪"), QStringLiteral("!")}},
        {"a letter with a combining accent is one step",
         QStringLiteral("e\u0301a"),
         {QStringLiteral("e\u0301"), QStringLiteral("a")}},
        {"an empty text has none", QString(), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MacAvatarSpeechSection::graphemes(c.text), c.expected);
    }
}

TEST_F(SpeechSectionTest, TypesOneCharacterPerStepThenOffersTheAction)
{
    int taps = 0;
    auto *extra = new QLabel(QStringLiteral("extra"));
    auto *section = onScreen(new MacAvatarSpeechSection(
        QStringLiteral("Hi 👋🏽"), Qt::red, QStringLiteral("continue"), [&taps] { ++taps; }, extra, false, 0.03));

    EXPECT_EQ(section->displayedText(), QStringLiteral("H")) << "the first character shows at once";
    EXPECT_FALSE(extra->isVisible());
    QTest::mouseClick(section, Qt::LeftButton, {}, section->textBlock()->geometry().center());
    EXPECT_EQ(taps, 0) << "the text takes no click while typing";

    advance(30ms);
    EXPECT_EQ(section->displayedText(), QStringLiteral("Hi"));
    advance(60ms);
    EXPECT_EQ(section->displayedText(), QStringLiteral("Hi 👋🏽"));
    EXPECT_FALSE(section->typewriterDone()) << "the last character's pause comes first";
    advance(30ms);
    EXPECT_TRUE(section->typewriterDone());
    EXPECT_TRUE(section->showsInlineAction());
    EXPECT_TRUE(extra->isVisible());

    QTest::mouseClick(section->textBlock(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(taps, 1) << "a click anywhere on the text runs the action";

    // The white text is drawn.
    QWidget *text = section->textBlock();
    const QImage picture = m_window->grab(QRect(text->mapTo(m_window.get(), QPoint(0, 0)), text->size())).toImage();
    int bright = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            bright += qGray(picture.pixel(x, y)) > 200;
    }
    EXPECT_GT(bright, 20);
}

TEST_F(SpeechSectionTest, EmptyMessageIsDoneAtOnce)
{
    auto *extra = new QLabel(QStringLiteral("chips"));
    auto *section = onScreen(new MacAvatarSpeechSection(QString(), Qt::red, QStringLiteral("go"), {}, extra));
    EXPECT_TRUE(section->typewriterDone());
    EXPECT_TRUE(extra->isVisible());
}

TEST_F(SpeechSectionTest, ExtraContentAlwaysVisibleShowsWhileTyping)
{
    auto *extra = new QLabel(QStringLiteral("chips"));
    auto *section
        = onScreen(new MacAvatarSpeechSection(QStringLiteral("Try it"), Qt::red, std::nullopt, {}, extra, true));
    EXPECT_FALSE(section->typewriterDone());
    EXPECT_TRUE(extra->isVisible());
}

TEST_F(SpeechSectionTest, LeavingTheScreenStopsAndShowingAgainRetypes)
{
    auto *section = onScreen(new MacAvatarSpeechSection(QStringLiteral("Hello"), Qt::red));
    advance(60ms);
    EXPECT_EQ(section->displayedText(), QStringLiteral("Hel"));
    section->hide();
    EXPECT_FALSE(section->isTyping());
    advance(1s);
    EXPECT_EQ(section->displayedText(), QStringLiteral("Hel"));

    section->show();
    EXPECT_EQ(section->displayedText(), QStringLiteral("H"));
    advance(150ms);
    EXPECT_TRUE(section->typewriterDone());

    // Destroyed mid-typing: the next step never runs into the dead view.
    section->hide();
    section->show();
    delete section;
    advance(1s);
    EXPECT_EQ(scheduler().pendingCount(), 0);
}

TEST_F(SpeechSectionTest, MoodChipsActOnlyAtTheMoodStep)
{
    MacWelcomeDialogManager *tutorial = MacWelcomeDialogManager::shared();
    auto *chips = onScreen(new MacWelcomeMoodChips(Qt::red));
    QTest::mouseClick(chips->chipButton(MacAvatarFrame::mildSad), Qt::LeftButton);
    EXPECT_TRUE(tutorial->triedMoods().empty()) << "at the welcome step a chip does nothing";

    tutorial->advance();
    QTest::mouseClick(chips->chipButton(MacAvatarFrame::mildSad), Qt::LeftButton);
    QTest::mouseClick(chips->chipButton(MacAvatarFrame::mildSad), Qt::LeftButton);
    EXPECT_EQ(tutorial->triedMoods().size(), 1u);
    EXPECT_EQ(tutorial->demoMood(), MacAvatarFrame::mildSad);

    tutorial->complete();
    QTest::mouseClick(chips->chipButton(MacAvatarFrame::bigJoy), Qt::LeftButton);
    EXPECT_EQ(tutorial->triedMoods().size(), 1u) << "an ended tutorial ignores the chips";

    QStringList labels;
    for (const auto &chip : MacWelcomeMoodChips::chips())
        labels.append(chip.label);
    EXPECT_EQ(labels,
              QStringList({QStringLiteral("30m"), QStringLiteral("1.5h"), QStringLiteral("3h"), QStringLiteral("5h")}));
    EXPECT_FALSE(chips->grab().toImage().isNull());
}

TEST_F(SpeechSectionTest, ChipBordersBreatheUntilTried)
{
    EXPECT_DOUBLE_EQ(MacWelcomeMoodChips::borderOpacity(false, 0), 0.15);
    EXPECT_DOUBLE_EQ(MacWelcomeMoodChips::borderOpacity(false, 1), 0.7);
    EXPECT_DOUBLE_EQ(MacWelcomeMoodChips::borderOpacity(true, 1), 0);
    EXPECT_NEAR(MacWelcomeMoodChips::pulseAt(0), 0, 1e-9);
    EXPECT_NEAR(MacWelcomeMoodChips::pulseAt(0.9), 1, 1e-9);
    EXPECT_NEAR(MacWelcomeMoodChips::pulseAt(1.8), 0, 1e-9) << "the breath runs back";
}

TEST_F(SpeechSectionTest, AChipTurnsTriedOverAFifthOfASecond)
{
    MacWelcomeDialogManager *tutorial = MacWelcomeDialogManager::shared();
    tutorial->setDemoMood(MacAvatarFrame::bigJoy);
    tutorial->advance();
    ASSERT_EQ(tutorial->currentStep(), MacWelcomeDialogManager::Step::moodDemo);
    auto *chips = onScreen(new MacWelcomeMoodChips(Qt::red));
    QSignalSpy taps(chips, &MacWelcomeMoodChips::moodTapped);
    EXPECT_DOUBLE_EQ(chips->triedAmount(MacAvatarFrame::bigJoy), 1) << "tried before the chips came: no change";
    EXPECT_DOUBLE_EQ(chips->triedAmount(MacAvatarFrame::mildSad), 0);

    QTest::mouseClick(chips->chipButton(MacAvatarFrame::mildSad), Qt::LeftButton);
    EXPECT_EQ(taps.count(), 1);
    EXPECT_DOUBLE_EQ(chips->triedAmount(MacAvatarFrame::mildSad), 0);
    advance(100ms);
    EXPECT_NEAR(chips->triedAmount(MacAvatarFrame::mildSad), 0.5, 0.01);
    advance(100ms);
    EXPECT_DOUBLE_EQ(chips->triedAmount(MacAvatarFrame::mildSad), 1);
    EXPECT_DOUBLE_EQ(chips->triedAmount(MacAvatarFrame::deepSad), 0);

    // A second tap on a tried chip sets the mood again and changes nothing in the chips.
    QTest::mouseClick(chips->chipButton(MacAvatarFrame::mildSad), Qt::LeftButton);
    EXPECT_EQ(taps.count(), 2);
    EXPECT_DOUBLE_EQ(chips->triedAmount(MacAvatarFrame::mildSad), 1);
    // Taps the tutorial ignores are no taps to animate.
    tutorial->complete();
    QTest::mouseClick(chips->chipButton(MacAvatarFrame::deepSad), Qt::LeftButton);
    EXPECT_EQ(taps.count(), 2);

    EXPECT_DOUBLE_EQ(MacWelcomeMoodChips::triedAmount(false, 0.05), 1 - MacWelcomeMoodChips::triedAmount(true, 0.05));
    EXPECT_DOUBLE_EQ(MacWelcomeMoodChips::triedAmount(true, 1), 1);
}

TEST_F(SpeechSectionTest, ChevronsBrightenLeftToRightWhileDrifting)
{
    EXPECT_DOUBLE_EQ(MacSwipeRightHintChevrons::chevronOpacity(0, 0), 0.25);
    EXPECT_DOUBLE_EQ(MacSwipeRightHintChevrons::chevronOpacity(2, 0), 0.25);
    EXPECT_NEAR(MacSwipeRightHintChevrons::chevronOpacity(0, 1), 0.4, 1e-9);
    EXPECT_NEAR(MacSwipeRightHintChevrons::chevronOpacity(1, 1), 0.65, 1e-9);
    EXPECT_NEAR(MacSwipeRightHintChevrons::chevronOpacity(2, 1), 0.9, 1e-9);
    EXPECT_DOUBLE_EQ(MacSwipeRightHintChevrons::rowOffset(0), -6);
    EXPECT_DOUBLE_EQ(MacSwipeRightHintChevrons::rowOffset(1), 14);

    auto *chevrons = onScreen(new MacSwipeRightHintChevrons(Qt::red));
    EXPECT_TRUE(chevrons->isAnimating());
    chevrons->hide();
    EXPECT_FALSE(chevrons->isAnimating()) << "nothing runs off screen";
}
