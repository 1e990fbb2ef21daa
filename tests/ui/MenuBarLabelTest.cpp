#include <QFontDatabase>
#include <QPainter>
#include <QScopeGuard>

#include "TamsoMac/Core/QuitGuard.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Views/Shell/MenuBarLabel.h"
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

TEST_F(MenuBarLabelTest, TheIconReadsOnLightAndDarkTrays)
{
    // The tray's own colour shows through the icon: the white shapes need a dark edge on a light tray.
    const auto over = [](const QImage &icon, const QColor &tray) {
        QImage composed(icon.size(), QImage::Format_RGB32);
        composed.fill(tray);
        QPainter painter(&composed);
        painter.drawImage(QPointF(0, 0), icon);
        painter.end();
        int darkest = 255;
        int lightest = 0;
        for (int y = 0; y < composed.height(); ++y) {
            for (int x = 0; x < composed.width(); ++x) {
                const int value = composed.pixelColor(x, y).value();
                darkest = std::min(darkest, value);
                lightest = std::max(lightest, value);
            }
        }
        return std::pair {darkest, lightest};
    };
    struct Case
    {
        const char *name;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {"the minutes", QStringLiteral("42m")},
        {"hours over minutes", QStringLiteral("1h 30m")},
        {"the symbol alone", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage icon = MenuBarLabel::image(c.text, 22, 1);
        const auto [darkestOnLight, lightestOnLight] = over(icon, QColor(235, 235, 235));
        EXPECT_LT(darkestOnLight, 110) << "an edge darker than a light tray";
        EXPECT_GT(lightestOnLight, 225) << "the white still shows";
        EXPECT_GT(over(icon, QColor(30, 30, 34)).second, 200) << "white on a dark tray";
    }
}

TEST_F(MenuBarLabelTest, HoursOverMinutesFillTheSquare)
{
    // A tray gives the icon little room; the two lines must use nearly all of its height to be read.
    const QList<int> fonts = registerFonts();
    const auto unregister = qScopeGuard([&fonts] {
        for (int id : fonts)
            QFontDatabase::removeApplicationFont(id);
    });
    for (int side : {22, 32}) {
        SCOPED_TRACE(side);
        const QImage icon = MenuBarLabel::image(QStringLiteral("1h 31m"), side, 1);
        int first = -1;
        int last = -1;
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                // The letters are white; the ring behind them is dimmed.
                if (icon.pixelColor(x, y).value() > 200 && icon.pixelColor(x, y).alpha() > 200) {
                    if (first < 0)
                        first = y;
                    last = y;
                }
            }
        }
        ASSERT_GE(first, 0);
        EXPECT_GE(last - first + 1, side * 3 / 4) << "from row " << first << " to row " << last;
    }
}
