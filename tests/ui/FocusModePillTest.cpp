#include <QFontDatabase>
#include <QPaintEvent>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>

#include "TamsoMac/Components/MacFocusModePill.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TestEnvironment.h"

using namespace std::chrono_literals;

class FocusModePillTest : public TamsoTest
{
protected:
    void TearDown() override
    {
        m_window.reset();
        TamsoTest::TearDown();
    }

    MacFocusModePill *pill(std::function<void()> onOpen = {})
    {
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        auto *p = new MacFocusModePill(Qt::red, std::move(onOpen));
        layout->addWidget(p);
        m_window->resize(600, 120);
        m_window->show();
        return p;
    }

    std::unique_ptr<QWidget> m_window;
};

TEST_F(FocusModePillTest, TextsPerMode)
{
    SoftBlockConfig soft;
    soft.blockedBundleIds = {QStringLiteral("a"), QStringLiteral("b")};
    SoftBlockConfig single;
    single.blockedBundleIds = {QStringLiteral("a")};
    single.blockedDomains = {QStringLiteral("example.com")};
    HardBlockSession session;
    session.startDate = clock().now();
    session.endDate = clock().now().addSecs(3725);
    using Content = MacFocusModePill::Content;
    struct Case
    {
        const char *name;
        FocusMode mode;
        SoftBlockConfig soft;
        std::optional<HardBlockSession> session;
        Content expected;
    };
    const Case cases[] = {
        {"awareness invites a session",
         FocusMode::awareness,
         {},
         std::nullopt,
         {FocusMode::awareness, QStringLiteral("awareness"), std::nullopt, std::nullopt,
          QStringLiteral("take a tamso")}},
        {"soft counts what it blocks",
         FocusMode::soft,
         soft,
         std::nullopt,
         {FocusMode::soft, QStringLiteral("soft"),
          QStringLiteral("· 2 apps + %1 sites blocked").arg(soft.allBlockedDomains().size()), QStringLiteral("manage"),
          std::nullopt}},
        {"one app and one site are counted in the singular",
         FocusMode::soft,
         single,
         std::nullopt,
         {FocusMode::soft, QStringLiteral("soft"), QStringLiteral("· 1 app + 1 site blocked"), QStringLiteral("manage"),
          std::nullopt}},
        {"soft with nothing blocked reads 0 and 0",
         FocusMode::soft,
         {},
         std::nullopt,
         {FocusMode::soft, QStringLiteral("soft"), QStringLiteral("· 0 apps + 0 sites blocked"),
          QStringLiteral("manage"), std::nullopt}},
        {"hard shows the time left",
         FocusMode::hard,
         {},
         session,
         {FocusMode::hard, QStringLiteral("hard"), QStringLiteral("· 1:02:05"), QStringLiteral("manage"),
          std::nullopt}},
        {"hard without a session has no time",
         FocusMode::hard,
         {},
         std::nullopt,
         {FocusMode::hard, QStringLiteral("hard"), std::nullopt, QStringLiteral("manage"), std::nullopt}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MacFocusModePill::content(c.mode, c.soft, c.session), c.expected);
    }
}

TEST_F(FocusModePillTest, HardCountdownFollowsTheClockAndStopsAtZero)
{
    AppBlocker *blocker = AppBlocker::shared();
    blocker->setTokenBalance(100);
    ASSERT_TRUE(blocker->activateHard({}, {}, 10, 1));
    clock().advance(59s);
    MacFocusModePill *p = pill();
    EXPECT_TRUE(p->isTicking()) << "the pill redraws on its own while shown";
    EXPECT_EQ(p->currentContent().detail, QStringLiteral("· 0:01"));
    clock().advance(1s);
    EXPECT_EQ(p->currentContent().detail, QStringLiteral("· 0:00")) << "no model change was needed";
    clock().advance(5s);
    EXPECT_EQ(p->currentContent().detail, QStringLiteral("· 0:00")) << "never below zero";

    m_window->hide();
    EXPECT_FALSE(p->isTicking()) << "nothing runs off screen";
}

TEST_F(FocusModePillTest, CountdownFiguresKeepTheirPlaces)
{
    // Where the painted countdown ends, for a time left of narrow figures and one of wide figures:
    // with proportional figures "1:11:10" is far narrower than "1:00:00" and the text would jump as it ticks.
    const QList<int> fonts = registerFonts();
    const auto unregister = qScopeGuard([&fonts] {
        for (int id : fonts)
            QFontDatabase::removeApplicationFont(id);
    });
    AppBlocker *blocker = AppBlocker::shared();
    blocker->setTokenBalance(100);
    ASSERT_TRUE(blocker->activateHard({}, {}, 10, 120));
    MacFocusModePill *p = pill();
    // On a dark window, as on the dashboard, only the letters are bright.
    QPalette dark = m_window->palette();
    dark.setColor(QPalette::Window, Qt::black);
    m_window->setPalette(dark);
    int secondsLeft = 120 * 60;
    const auto countdownEnd = [&](int left) {
        clock().advance(std::chrono::seconds(secondsLeft - left));
        secondsLeft = left;
        EXPECT_EQ(p->currentContent().detail->size(), 9) << "both read h:mm:ss";
        const QImage image = p->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QRectF shape = p->pillRect();
        int end = -1;
        // The left half holds the dot, the lock, "hard" and the countdown; "manage" sits at the right.
        for (int x = int(shape.left()) + 4; x < int(shape.center().x()); ++x) {
            for (int y = int(shape.top()) + 4; y < int(shape.bottom()) - 4; ++y) {
                if (qRed(image.pixel(x, y)) > 150)
                    end = x;
            }
        }
        return end;
    };
    const int narrow = countdownEnd(1 * 3600 + 11 * 60 + 10);
    const int wide = countdownEnd(3600);
    ASSERT_GT(narrow, 0);
    EXPECT_LE(std::abs(narrow - wide), 1) << narrow << " vs " << wide;
}

// The region of the pill's last paint event.
class PaintedRegion final : public QObject
{
public:
    explicit PaintedRegion(QWidget *widget) { widget->installEventFilter(this); }
    QRegion take() { return std::exchange(m_region, QRegion()); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_region += static_cast<QPaintEvent *>(event)->region();
        return false;
    }

private:
    QRegion m_region;
};

TEST_F(FocusModePillTest, AFrameRepaintsOnlyWhatMoves)
{
    AppBlocker *blocker = AppBlocker::shared();
    MacFocusModePill *p = pill();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    PaintedRegion painted(p);
    const auto frame = [&] {
        advance(MacFocusModePill::frameInterval);
        QCoreApplication::processEvents();
        return painted.take();
    };
    frame();
    const QRectF shape = p->pillRect();
    const QPoint dot(int(shape.left()) + 22, int(shape.center().y()));
    const QPoint label(int(shape.left()) + 60, int(shape.center().y()));
    const QPoint edge(int(shape.center().x()), int(shape.top()));

    // Awareness: the dot breathes and the shimmer runs along the outline; the texts stand still.
    QRegion region = frame();
    EXPECT_TRUE(region.contains(dot));
    EXPECT_TRUE(region.contains(edge));
    EXPECT_FALSE(region.contains(label));

    // A hard session: only the dot moves, until the time left reads differently.
    blocker->setTokenBalance(100);
    ASSERT_TRUE(blocker->activateHard({}, {}, 10, 30));
    frame();
    clock().advance(200ms);
    region = frame();
    EXPECT_TRUE(region.contains(dot));
    EXPECT_FALSE(region.contains(edge));
    EXPECT_FALSE(region.contains(label));
    clock().advance(1s);
    EXPECT_TRUE(frame().contains(label)) << "the countdown shows the new second";
}

TEST_F(FocusModePillTest, AClickOnThePillOpensOnce)
{
    int opens = 0;
    MacFocusModePill *p = pill([&opens] { ++opens; });
    const QRectF shape = p->pillRect();
    QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(int(shape.right()) - 20, int(shape.center().y())));
    EXPECT_EQ(opens, 1) << "the start capsule has no action of its own";
    QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(int(shape.left()) + 30, int(shape.center().y())));
    EXPECT_EQ(opens, 2);
    QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(int(shape.center().x()), p->height() - 4));
    EXPECT_EQ(opens, 2) << "the margin below the pill is not the pill";
    EXPECT_FALSE(p->grab().toImage().isNull());
}

TEST_F(FocusModePillTest, DarkenedMakesAnOpaqueShade)
{
    struct Case
    {
        const char *name;
        QColor color;
        QColor expected;
    };
    const Case cases[] = {
        {"white at 0.65 is the grey 0.65", Qt::white, QColor::fromRgbF(0.65f, 0.65f, 0.65f, 1.0f)},
        {"a half-transparent colour comes out opaque", QColor::fromRgbF(1.0f, 0.5f, 0.0f, 0.5f),
         QColor::fromRgbF(0.65f, 0.325f, 0.0f, 1.0f)},
        {"a colour that is not one is taken as white", QColor(), QColor::fromRgbF(0.65f, 0.65f, 0.65f, 1.0f)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QColor result = MacFocusModePill::darkened(c.color, 0.65);
        EXPECT_NEAR(result.redF(), c.expected.redF(), 1e-3);
        EXPECT_NEAR(result.greenF(), c.expected.greenF(), 1e-3);
        EXPECT_NEAR(result.blueF(), c.expected.blueF(), 1e-3);
        EXPECT_EQ(result.alphaF(), 1.0f);
    }
    EXPECT_DOUBLE_EQ(MacFocusModePill::dotPulse(0.5), 1.0);
    EXPECT_DOUBLE_EQ(MacFocusModePill::shimmerAngle(15), 0.0);
    EXPECT_DOUBLE_EQ(MacFocusModePill::shimmerAngle(7.5), 180.0);
}
