#include "TamsoMac/Views/Focus/SlideToLockControl.h"
#include "FocusTestSupport.h"

using namespace std::chrono_literals;

class SlideToLockControlTest : public FocusTest
{
protected:
    // A control of the given width on screen; every confirmation asked is counted and answered with
    // the next answer (the last one repeats).
    SlideToLockControl *control(int width, QList<bool> answers = {true}, qint64 bonus = 35)
    {
        m_answers = answers;
        auto *slide = new SlideToLockControl(Qt::red, bonus, [this] {
            ++m_asked;
            const bool answer = m_answers.value(std::min<qsizetype>(m_asked - 1, m_answers.size() - 1));
            return answer;
        });
        slide->setParent(window());
        slide->setGeometry(10, 10, width, SlideToLockControl::controlHeight);
        slide->show();
        return slide;
    }

    // Presses on the knob, moves it by dx (in steps, as a hand would) and lets go.
    static void drag(SlideToLockControl *slide, int dx, QPoint from = {})
    {
        const QPoint start = from.isNull() ? slide->knobRect().center().toPoint() : from;
        QTest::mousePress(slide, Qt::LeftButton, {}, start);
        QTest::mouseMove(slide, start + QPoint(dx / 2, 0));
        QTest::mouseMove(slide, start + QPoint(dx, 0));
        QTest::mouseRelease(slide, Qt::LeftButton, {}, start + QPoint(dx, 0));
    }

    int m_asked = 0;
    QList<bool> m_answers;
};

TEST_F(SlideToLockControlTest, OnlyAReleaseFromEightyFivePercentAsks)
{
    // 256 wide: 200 points of travel, so 168 is 84 % and 170 exactly 85 %.
    struct Case
    {
        const char *name;
        int dx;
        int asked;
    };
    const Case cases[] = {
        {"84 % springs back without asking", 168, 0},
        {"exactly 85 % asks once", 170, 1},
        {"past the end asks once", 400, 1},
        {"a move under the start distance is no drag", 5, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_asked = 0;
        SlideToLockControl *slide = control(256, {false});
        drag(slide, c.dx);
        EXPECT_EQ(m_asked, c.asked);
        EXPECT_EQ(slide->restingDragX(), 0) << "nothing confirmed, the knob heads home";
        advance(1s);
        EXPECT_EQ(slide->dragX(), 0);
        delete slide;
    }
}

TEST_F(SlideToLockControlTest, ARefusalSpringsBackAndTheNextSlideAsksAgain)
{
    SlideToLockControl *slide = control(256, {false, true});
    drag(slide, 300);
    EXPECT_EQ(m_asked, 1);
    EXPECT_FALSE(slide->isConfirmed());
    EXPECT_GT(slide->dragX(), 100) << "the knob springs back from where it was let go";
    advance(1s);
    EXPECT_EQ(slide->dragX(), 0);
    EXPECT_EQ(SlideToLockControl::labelText(slide->isConfirmed(), 35), QStringLiteral("slide to lock · +35% bonus"));

    drag(slide, 300);
    EXPECT_EQ(m_asked, 2);
    ASSERT_TRUE(slide->isConfirmed());
    advance(1s);
    EXPECT_EQ(slide->dragX(), 200) << "settled at the far end";
    EXPECT_EQ(SlideToLockControl::labelText(true, 35), QStringLiteral("locked"));
    EXPECT_DOUBLE_EQ(SlideToLockControl::labelOpacity(slide->currentProgress()), 0.15);

    // Locked is final: later drags move nothing and ask nothing.
    drag(slide, -150, slide->knobRect().center().toPoint());
    EXPECT_EQ(m_asked, 2);
    EXPECT_EQ(slide->dragX(), 200);
}

TEST_F(SlideToLockControlTest, WhatCannotMoveNeverConfirms)
{
    // No travel at all.
    SlideToLockControl *narrow = control(56);
    drag(narrow, 300);
    EXPECT_EQ(narrow->currentProgress(), 0);
    EXPECT_EQ(m_asked, 0);

    // A press on the track beside the knob.
    SlideToLockControl *wide = control(256);
    drag(wide, 200, QPoint(120, 28));
    EXPECT_EQ(m_asked, 0);
    EXPECT_EQ(wide->dragX(), 0);

    // Disabled: dimmed and inert.
    wide->setEnabled(false);
    drag(wide, 300);
    EXPECT_EQ(m_asked, 0);
    EXPECT_EQ(wide->dragX(), 0);
    EXPECT_FALSE(wide->grab().toImage().isNull());
}

TEST_F(SlideToLockControlTest, ADragCutShortNeverCarriesIntoALaterClick)
{
    // A drag to 90 % that never hears its release, then a plain click on the track.
    struct Case
    {
        const char *name;
        std::function<void(SlideToLockControl *)> cut;
    };
    const Case cases[] = {
        {"disabled mid-drag",
         [](SlideToLockControl *slide) {
             slide->setEnabled(false);
             slide->setEnabled(true);
         }},
        {"hidden mid-drag",
         [](SlideToLockControl *slide) {
             slide->hide();
             slide->show();
         }},
        {"a press off the knob", [](SlideToLockControl *) {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_asked = 0;
        SlideToLockControl *slide = control(256);
        const QPoint start = slide->knobRect().center().toPoint();
        QTest::mousePress(slide, Qt::LeftButton, {}, start);
        QTest::mouseMove(slide, start + QPoint(90, 0));
        QTest::mouseMove(slide, start + QPoint(180, 0));
        c.cut(slide);

        const QPoint track(20 + int(SlideToLockControl::knobSize), SlideToLockControl::controlHeight / 2);
        ASSERT_FALSE(slide->knobRect().contains(track));
        QTest::mouseClick(slide, Qt::LeftButton, {}, track);
        EXPECT_EQ(m_asked, 0) << "the click on the track started a session";
        EXPECT_FALSE(slide->isConfirmed());
        EXPECT_EQ(slide->restingDragX(), 0) << "the knob goes home";
        delete slide;
    }
}

TEST_F(SlideToLockControlTest, TheLabelNamesTheBonusAndFadesAsTheKnobAdvances)
{
    EXPECT_EQ(SlideToLockControl::labelText(false, 0), QStringLiteral("slide to lock"));
    EXPECT_EQ(SlideToLockControl::labelText(false, 10), QStringLiteral("slide to lock · +10% bonus"));
    EXPECT_DOUBLE_EQ(SlideToLockControl::labelOpacity(0), 0.85);
    EXPECT_DOUBLE_EQ(SlideToLockControl::labelOpacity(0.5), 0.5);
    EXPECT_EQ(SlideToLockControl::progress(100, 256), 0.5);
    EXPECT_EQ(SlideToLockControl::progress(-20, 256), 0);
    EXPECT_EQ(SlideToLockControl::progress(500, 256), 1);
}
