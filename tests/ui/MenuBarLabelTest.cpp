#include "TamsoMac/Views/Shell/MenuBarLabel.h"
#include "TamsoMac/Core/QuitGuard.h"
#include "TamsoMac/Views/Stats/UsageDetailView.h"
#include "TestEnvironment.h"
#include "platform/UserDefaults.h"

class MenuBarLabelTest : public TamsoTest
{
};

TEST_F(MenuBarLabelTest, LabelAndPanelFigures)
{
    struct Case
    {
        const char *name;
        double seconds;
        QString label;
        QString panel;
    };
    const Case cases[] = {
        {"nothing yet", 0, QStringLiteral("0m"), QStringLiteral("0m")},
        {"half a minute: the label rounds down, the panel says under a minute", 30, QStringLiteral("0m"),
         QStringLiteral("<1m")},
        {"a second short of an hour", 3599, QStringLiteral("59m"), QStringLiteral("59m")},
        {"one hour", 3600, QStringLiteral("1h 0m"), QStringLiteral("1h 0m")},
        {"an hour and a half", 5400, QStringLiteral("1h 30m"), QStringLiteral("1h 30m")},
        {"a fraction is cut, not rounded", 3599.9, QStringLiteral("59m"), QStringLiteral("59m")},
        {"a day and more", 90061, QStringLiteral("25h 1m"), QStringLiteral("25h 1m")},
        {"not a number counts as nothing", std::nan(""), QStringLiteral("0m"), QStringLiteral("0m")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MenuBarLabel::compact(c.seconds), c.label);
        EXPECT_EQ(UsageDetailView::formatDuration(c.seconds), c.panel);
    }
}

TEST_F(MenuBarLabelTest, TheSettingHidesTheTime)
{
    EXPECT_EQ(MenuBarLabel::text(1800), QStringLiteral("30m")) << "on by default";
    UserDefaults::standard()->set(MenuBarLabel::showMinutesKey, false);
    EXPECT_EQ(MenuBarLabel::text(1800), std::nullopt);
    const QImage symbolOnly = MenuBarLabel::image(std::nullopt, 22, 2);
    const QImage withTime = MenuBarLabel::image(QStringLiteral("1h 30m"), 22, 2);
    EXPECT_EQ(symbolOnly.size(), QSize(44, 44));
    EXPECT_NE(symbolOnly, withTime);
}

TEST_F(MenuBarLabelTest, QuitGuardRefusesOnlyPastGraceBeforeTheEnd)
{
    const QDateTime start = clock().now();
    HardBlockSession session;
    session.startDate = start;
    session.gracePeriodEnd = start.addSecs(60);
    session.endDate = start.addSecs(3600);
    struct Case
    {
        const char *name;
        std::optional<HardBlockSession> session;
        QDateTime now;
        bool refused;
    };
    const Case cases[] = {
        {"no session: quit", std::nullopt, start, false},
        {"before the session starts: quit", session, start.addSecs(-1), false},
        {"inside the grace period: quit", session, start.addSecs(10), false},
        {"the grace period's last moment is past grace: refused", session, start.addSecs(60), true},
        {"past grace: refused", session, start.addSecs(1800), true},
        {"at the planned end: quit", session, start.addSecs(3600), false},
        {"past the end before the blocker closed it: quit", session, start.addSecs(4000), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuitGuard::refusesQuit(c.session, c.now), c.refused);
    }
}
