#include <QImage>
#include <QLocale>
#include <QTest>

#include "TamsoMac/Components/TamsoHeader.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TestEnvironment.h"

namespace {

MacAccountManager::MirroredAccount account(std::optional<QString> displayName, std::optional<QString> nickname)
{
    MacAccountManager::MirroredAccount mirror;
    mirror.displayName = std::move(displayName);
    mirror.nickname = std::move(nickname);
    return mirror;
}

// Pixels in a rectangle close to a colour.
int countNear(const QImage &image, const QRect &area, const QColor &color)
{
    int count = 0;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - color.red()) < 40 && std::abs(pixel.green() - color.green()) < 40
                && std::abs(pixel.blue() - color.blue()) < 40)
                ++count;
        }
    }
    return count;
}

} // namespace

class TamsoHeaderTest : public TamsoTest
{
};

TEST_F(TamsoHeaderTest, NamesShowWhatTheMirrorHasInLowerCase)
{
    using Mirror = std::optional<MacAccountManager::MirroredAccount>;
    struct Case
    {
        const char *name;
        Mirror mirror;
        std::optional<QString> displayName;
        std::optional<QString> nickname;
    };
    const Case cases[] = {
        { "no linked account shows no names", std::nullopt, {}, {} },
        { "a name alone", account(QStringLiteral("Ada Lovelace"), {}), QStringLiteral("ada lovelace"), {} },
        { "a nickname alone", account({}, QStringLiteral("Moon42")), {}, QStringLiteral("@moon42") },
        { "an empty name leaves the nickname", account(QString(), QStringLiteral("Moon42")), {},
            QStringLiteral("@moon42") },
        { "both", account(QStringLiteral("ÉLODIE"), QStringLiteral("Elo")), QStringLiteral("élodie"),
            QStringLiteral("@elo") },
        { "both empty shows no names", account(QString(), QString()), {}, {} },
        { "neither shows no names", account({}, {}), {}, {} },
        { "the locale does not change the letters", account(QStringLiteral("ISTANBUL"), {}), QStringLiteral("istanbul"),
            {} },
    };
    // A Turkish locale would lower "I" to a dotless letter if asked to.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    TamsoHeader header;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = TamsoHeader::nameLines(c.mirror);
        EXPECT_EQ(lines.displayName, c.displayName);
        EXPECT_EQ(lines.nickname, c.nickname);
        // The header follows the account manager's mirror.
        MacAccountManager::shared()->setMirrorForTesting(c.mirror);
        EXPECT_EQ(header.names().displayName, c.displayName);
        EXPECT_EQ(header.names().nickname, c.nickname);
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST_F(TamsoHeaderTest, IconsTakeTheTintFromOneUp)
{
    const QColor tint(Qt::red);
    const QColor dim(255, 255, 255, 89);
    EXPECT_EQ(TamsoHeader::iconColor(0, tint), dim);
    EXPECT_EQ(TamsoHeader::iconColor(-5, tint), dim);
    EXPECT_EQ(TamsoHeader::iconColor(1, tint), tint);
    EXPECT_EQ(TamsoHeader::streakSymbol(0), QStringLiteral("flame"));
    EXPECT_EQ(TamsoHeader::streakSymbol(1), QStringLiteral("flame.fill"));
    EXPECT_EQ(TamsoHeader::streakText(0), QStringLiteral("0"));
    EXPECT_EQ(TamsoHeader::balanceText(12345), QStringLiteral("12\u00A0345"));
    EXPECT_EQ(TamsoHeader::balanceText(-1234), QStringLiteral("-1\u00A0234"));

    // On screen: a dim flame beside a red pause sign.
    QWidget window;
    window.setStyleSheet(QStringLiteral("background: black"));
    auto *header = new TamsoHeader(&window);
    header->setAuraTint(tint);
    header->setStreakDays(0);
    header->setTokenBalance(5);
    header->resize(400, header->sizeHint().height());
    EXPECT_EQ(header->height(), 58);
    window.resize(header->size());
    window.show();
    const QImage image = window.grab().toImage();
    const auto iconArea
        = [](const QRectF &frame) { return QRect(qRound(frame.left() + 6), qRound(frame.center().y() - 7), 14, 14); };
    EXPECT_EQ(countNear(image, iconArea(header->streakFrame()), tint), 0);
    EXPECT_GT(countNear(image, iconArea(header->streakFrame()), QColor(90, 90, 90)), 3);
    EXPECT_GT(countNear(image, iconArea(header->balanceFrame()), tint), 10);

    header->setStreakDays(3);
    const QImage lit = window.grab().toImage();
    EXPECT_GT(countNear(lit, iconArea(header->streakFrame()), tint), 10);
}

TEST_F(TamsoHeaderTest, FiguresSitAtTheTrailingEdgeAndAnswerClicks)
{
    TamsoHeader header;
    header.setStreakDays(12);
    header.setTokenBalance(1500);
    header.resize(500, header.sizeHint().height());
    // With or without names, the figures end 20 points from the trailing edge, each at least 44 high.
    for (const auto &mirror :
        { std::optional<MacAccountManager::MirroredAccount>(), std::optional(account(QStringLiteral("Ada"), {})) }) {
        MacAccountManager::shared()->setMirrorForTesting(mirror);
        EXPECT_DOUBLE_EQ(header.balanceFrame().right(), 480);
        EXPECT_DOUBLE_EQ(header.streakFrame().right(), header.balanceFrame().left());
        EXPECT_GE(header.streakFrame().height(), 44);
        EXPECT_GE(header.balanceFrame().height(), 44);
    }

    // No action: a click does nothing and breaks nothing.
    QTest::mouseClick(&header, Qt::LeftButton, {}, header.streakFrame().center().toPoint());
    QTest::mouseClick(&header, Qt::LeftButton, {}, header.balanceFrame().center().toPoint());

    int streakTaps = 0;
    int balanceTaps = 0;
    header.setOnStreakTap([&streakTaps] { ++streakTaps; });
    header.setOnBalanceTap([&balanceTaps] { ++balanceTaps; });
    // The gap between the icon and the number counts as the figure.
    const QRectF streak = header.streakFrame();
    QTest::mouseClick(&header, Qt::LeftButton, {}, QPoint(qRound(streak.left() + 22), qRound(streak.top() + 3)));
    EXPECT_EQ(streakTaps, 1);
    EXPECT_EQ(balanceTaps, 0);
    QTest::mouseClick(&header, Qt::LeftButton, {}, header.balanceFrame().center().toPoint());
    EXPECT_EQ(balanceTaps, 1);
    // Outside the figures, or pressed on one and released on the other: nothing.
    QTest::mouseClick(&header, Qt::LeftButton, {}, QPoint(30, 20));
    QTest::mousePress(&header, Qt::LeftButton, {}, header.streakFrame().center().toPoint());
    QTest::mouseRelease(&header, Qt::LeftButton, {}, header.balanceFrame().center().toPoint());
    EXPECT_EQ(streakTaps, 1);
    EXPECT_EQ(balanceTaps, 1);
}
