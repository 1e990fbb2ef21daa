#include <QWidget>

#include <cmath>
#include <memory>

#include "TamsoMac/Components/AnimatedValue.h"
#include "TamsoMac/Components/FrameTicker.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Components/SpringAnimation.h"
#include "TestEnvironment.h"

class AnimationTimingTest : public TamsoTest
{
};

TEST_F(AnimationTimingTest, TickerRunsOnlyWhileWantedAndShown)
{
    QWidget widget;
    int ticks = 0;
    FrameTicker ticker(&widget, std::chrono::milliseconds(50));
    ticker.setTick([&ticks] { ++ticks; });

    ticker.setRunning(true);
    advance(std::chrono::seconds(1));
    EXPECT_EQ(ticks, 0) << "not on screen";

    ticker.setShown(true);
    advance(std::chrono::seconds(1));
    EXPECT_EQ(ticks, 20);

    // A stop while hidden stays a stop when shown again.
    ticker.setShown(false);
    ticker.setRunning(false);
    ticker.setShown(true);
    advance(std::chrono::seconds(1));
    EXPECT_EQ(ticks, 20);
    EXPECT_FALSE(ticker.isTicking());
    EXPECT_EQ(scheduler().pendingCount(), 0);

    ticker.setRunning(true);
    EXPECT_TRUE(ticker.isTicking());
}

TEST_F(AnimationTimingTest, FramesWaitOnlyWhileASheetHidesTheirWholeWidget)
{
    QWidget window;
    window.resize(600, 400);
    // The window's backdrop shows beside the sheet; a small part lies under the middle of its panel.
    auto *backdrop = new QWidget(&window);
    backdrop->setGeometry(window.rect());
    auto *underPanel = new QWidget(&window);
    underPanel->setGeometry(280, 180, 40, 40);
    window.show();
    struct Watched
    {
        const char *name;
        QWidget *widget;
        int ticks = 0;
        std::unique_ptr<FrameTicker> ticker;
    };
    Watched watched[] = {{"beside the sheet too", backdrop}, {"under the panel", underPanel}};
    for (Watched &w : watched) {
        w.ticker = std::make_unique<FrameTicker>(w.widget, std::chrono::milliseconds(50));
        w.ticker->setTick([&w] { ++w.ticks; });
        w.ticker->setRunning(true);
        w.ticker->setShown(true);
    }
    advance(std::chrono::seconds(1));

    auto *sheet = new Sheet(QSize(300, 200));
    SheetHost::of(&window)->present(sheet);
    int sheetTicks = 0;
    FrameTicker sheetTicker(sheet, std::chrono::milliseconds(50));
    sheetTicker.setTick([&sheetTicks] { ++sheetTicks; });
    sheetTicker.setRunning(true);
    sheetTicker.setShown(true);
    advance(std::chrono::seconds(1));
    EXPECT_EQ(watched[0].ticks, 40) << watched[0].name;
    EXPECT_EQ(watched[1].ticks, 20) << watched[1].name;
    EXPECT_EQ(sheetTicks, 20) << "the sheet's own motion goes on";

    sheet->dismiss();
    advance(std::chrono::seconds(1));
    EXPECT_EQ(watched[0].ticks, 60);
    EXPECT_EQ(watched[1].ticks, 40);
}

TEST_F(AnimationTimingTest, TimelineIsTheClockSince2001)
{
    clock().setNow(QDateTime(QDate(2001, 1, 1), QTime(0, 1, 40), Qt::UTC));
    EXPECT_DOUBLE_EQ(FrameTicker::timelineSeconds(), 100);
}

TEST_F(AnimationTimingTest, SpringSettlesWithLittleOvershootAndKeepsItsSpeedWhenRetargeted)
{
    SpringAnimation spring(0.32, 0.82, 0.01);
    spring.jumpTo(0);
    EXPECT_TRUE(spring.isSettled(0));
    spring.animateTo(100, 10);
    EXPECT_DOUBLE_EQ(spring.value(10), 0);
    EXPECT_FALSE(spring.isSettled(10.1));

    double highest = 0;
    for (double t = 10; t < 11; t += 0.005)
        highest = std::max(highest, spring.value(t));
    // A damping fraction of 0.82 overshoots by about one percent.
    EXPECT_GT(highest, 100.5);
    EXPECT_LT(highest, 102);
    EXPECT_TRUE(spring.isSettled(11));
    EXPECT_NEAR(spring.value(11), 100, 0.01);

    // Mid-flight the position and the speed carry over to the new target.
    spring.animateTo(0, 20);
    const double position = spring.value(20.05);
    const double speed = spring.velocity(20.05);
    EXPECT_LT(speed, -100);
    spring.animateTo(50, 20.05);
    EXPECT_DOUBLE_EQ(spring.value(20.05), position);
    EXPECT_DOUBLE_EQ(spring.velocity(20.05), speed);

    // Critical and heavier damping never pass the target.
    for (double damping : {1.0, 1.6}) {
        SCOPED_TRACE(damping);
        SpringAnimation heavy(0.32, damping, 0.01);
        heavy.animateTo(100, 0);
        double peak = 0;
        for (double t = 0; t < 2; t += 0.005)
            peak = std::max(peak, heavy.value(t));
        EXPECT_LE(peak, 100.0001);
        EXPECT_NEAR(heavy.value(3), 100, 0.05);
        // The velocity is the derivative of the position.
        EXPECT_NEAR(heavy.velocity(0.1), (heavy.value(0.1001) - heavy.value(0.0999)) / 0.0002, 0.5);
    }
}

TEST_F(AnimationTimingTest, AnimatedValueFollowsItsCurveAfterItsDelay)
{
    using Curve = AnimatedValue::Curve;
    // The designers' curves: symmetric ease-in-out, a fast start for ease-out, a slow one for ease-in.
    EXPECT_NEAR(AnimatedValue::progress(Curve::easeInOut, 0.5), 0.5, 1e-3);
    EXPECT_GT(AnimatedValue::progress(Curve::easeOut, 0.25), 0.25);
    EXPECT_LT(AnimatedValue::progress(Curve::easeIn, 0.25), 0.25);
    for (Curve curve : {Curve::linear, Curve::easeIn, Curve::easeOut, Curve::easeInOut}) {
        EXPECT_EQ(AnimatedValue::progress(curve, 0), 0);
        EXPECT_EQ(AnimatedValue::progress(curve, 1), 1);
    }

    AnimatedValue value(2);
    value.animate(10, 100, 0.5, Curve::linear, 0.3);
    EXPECT_EQ(value.value(100.2), 2) << "held through the delay";
    EXPECT_FALSE(value.isSettled(100.2));
    EXPECT_DOUBLE_EQ(value.value(100.55), 6);
    EXPECT_EQ(value.value(100.8), 10);
    EXPECT_TRUE(value.isSettled(100.8));

    // A new motion starts from where the value is, never from where the last one began.
    value.animate(0, 200, 1, Curve::linear);
    value.animate(20, 200.5, 1, Curve::linear);
    EXPECT_DOUBLE_EQ(value.value(200.5), 5);
    EXPECT_DOUBLE_EQ(value.value(201), 12.5);

    value.spring(1, 300, 0.35, 0.6, 0.2);
    EXPECT_EQ(value.value(300.1), 20);
    EXPECT_LT(value.value(300.3), 20);
    EXPECT_NEAR(value.value(303), 1, 1e-3);
    value.setValue(4);
    EXPECT_TRUE(value.isSettled(300));
    EXPECT_EQ(value.value(300), 4);
}
