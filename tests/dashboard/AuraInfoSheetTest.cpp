#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "TamsoMac/Views/Dashboard/MacAuraGlowBox.h"
#include "TamsoMac/Views/Dashboard/MacAuraInfoSheet.h"
#include "TestEnvironment.h"

using namespace Qt::StringLiterals;

namespace {

class AuraInfoSheetTest : public TamsoTest
{
protected:
    // The streak every screen shows is the phone's while its account is mirrored.
    void mirrorStreak(qint64 days)
    {
        MacAccountManager *account = MacAccountManager::shared();
        account->setLinkedUidForTesting(u"uid-1"_s);
        MacAccountManager::MirroredAccount mirror;
        mirror.streak = days;
        account->setMirrorForTesting(mirror);
    }

    static QString labelText(const QWidget *sheet, const QString &name)
    {
        if (auto *label = sheet->findChild<QLabel *>(name))
            return label->text();
        if (auto *widget = sheet->findChild<QWidget *>(name))
            return widget->accessibleName();
        return u"<none>"_s;
    }
};

TEST_F(AuraInfoSheetTest, CardsFollowTheStreak)
{
    struct Case
    {
        const char *name;
        qint64 streak;
        bool currentCard;
        QString currentDays;
        QString nextCounter;
        QString daysToUnlock;
        double progress;
        int progressTiles;
        QString pathCounter;
    };
    const Case cases[] = {
        {"no streak: the first level is next, an empty bar",
         0,
         false,
         {},
         u"0 / 1"_s,
         u"1 day to unlock"_s,
         0,
         1,
         u"0 / 15"_s},
        {"negative streak counts as none", -3, false, {}, u"-3 / 1"_s, u"4 days to unlock"_s, 0, 1, u"0 / 15"_s},
        {"first day: the level's own requirement in the header", 1, true, u"1 day"_s, u"1 / 3"_s, u"2 days to unlock"_s,
         1.0 / 3, 2, u"1 / 15"_s},
        {"bar counts from zero days, not from the level held", 10, true, u"7 days"_s, u"10 / 14"_s,
         u"4 days to unlock"_s, 10.0 / 14, 2, u"3 / 15"_s},
        {"a year", 365, true, u"365 days"_s, u"365 / 500"_s, u"135 days to unlock"_s, 365.0 / 500, 2, u"13 / 15"_s},
        {"the top: no next card", 1000, true, u"1000 days"_s, u"<none>"_s, u"<none>"_s, -1, 0, u"15 / 15"_s},
        {"beyond the top", 1234, true, u"1000 days"_s, u"<none>"_s, u"<none>"_s, -1, 0, u"15 / 15"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        mirrorStreak(c.streak);
        MacAuraInfoSheet sheet(MacDayStreakManager::shared());
        sheet.resize(520, 720);
        sheet.show();
        EXPECT_EQ(sheet.streak(), c.streak);
        EXPECT_EQ(sheet.showsCurrentCard(), c.currentCard);
        if (c.currentCard) {
            EXPECT_EQ(labelText(&sheet, u"currentDays"_s), c.currentDays);
        }
        EXPECT_EQ(sheet.showsNextCard(), c.progress >= 0);
        EXPECT_EQ(labelText(&sheet, u"nextCounter"_s), c.nextCounter);
        EXPECT_EQ(labelText(&sheet, u"daysToUnlock"_s), c.daysToUnlock);
        EXPECT_EQ(sheet.progressTiles().size(), c.progressTiles);
        EXPECT_EQ(labelText(&sheet, u"pathCounter"_s), c.pathCounter);
        if (const std::optional<AuraLevel> next = AuraLevel::getNextLevel(c.streak)) {
            EXPECT_DOUBLE_EQ(MacAuraInfoSheet::progress(c.streak, *next), c.progress);
            ASSERT_TRUE(sheet.shownFillWidth());
            EXPECT_GE(*sheet.shownFillWidth(), 8) << "an empty bar still shows its stub";
        } else {
            EXPECT_FALSE(sheet.shownFillWidth());
        }
    }
    EXPECT_EQ(MacAuraInfoSheet::fillWidth(300, 0), 8);
    EXPECT_EQ(MacAuraInfoSheet::fillWidth(300, 0.5), 150);
}

TEST_F(AuraInfoSheetTest, TheLadderShowsEveryLevelInOrderWithItsReward)
{
    mirrorStreak(365);
    MacAuraInfoSheet sheet(MacDayStreakManager::shared());
    sheet.resize(520, 720);
    sheet.show();

    const QList<MacAuraGlowBox *> tiles = sheet.pathTiles();
    const QList<AuraLevel> &levels = AuraLevel::allLevels();
    ASSERT_EQ(tiles.size(), 15);
    for (int i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(levels[i].name().toStdString());
        EXPECT_EQ(tiles[i]->aura(), levels[i]);
        EXPECT_EQ(tiles[i]->isUnlocked(), levels[i].dayRequirement() <= 365);
        // The last level's tile is its dark base alone, so it never needs a frame.
        EXPECT_EQ(tiles[i]->hasBlobs(), levels[i].dayRequirement() != 1000);
        EXPECT_EQ(tiles[i]->isTicking(), tiles[i]->hasBlobs());
    }
    EXPECT_EQ(MacAuraInfoSheet::rewardText(levels[12]), u"+1500 tokens/day"_s);
    EXPECT_EQ(MacAuraInfoSheet::rewardText(levels[13]), u"+500,000 bonus"_s);
    EXPECT_EQ(MacAuraInfoSheet::rewardText(levels[14]), u"+1,000,000 bonus"_s);
    // The chips of the 365-day level held and the 500-day level next both pay the daily maximum.
    const QList<QWidget *> chips = sheet.findChildren<QWidget *>(u"bonusChip"_s);
    ASSERT_EQ(chips.size(), 2);
    for (const QWidget *chip : chips)
        EXPECT_EQ(chip->accessibleName(), u"+1500 tokens/day"_s);

    sheet.hide();
    for (const MacAuraGlowBox *tile : sheet.pathTiles())
        EXPECT_FALSE(tile->isTicking()) << "a hidden sheet animates nothing";
}

TEST_F(AuraInfoSheetTest, TheStreakHeaderCountsItsDaysInTheFormTheNumberTakes)
{
    struct Case
    {
        const char *name;
        qint64 streak;
        const char *english;
        const char *russian;
    };
    const Case cases[] = {
        {"no streak", 0, "days streak", "дней подряд"},   {"one day", 1, "day streak", "день подряд"},
        {"two to four", 3, "days streak", "дня подряд"},  {"eleven to fourteen", 12, "days streak", "дней подряд"},
        {"twenty-one", 21, "days streak", "день подряд"}, {"a year", 365, "days streak", "дней подряд"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        mirrorStreak(c.streak);
        {
            MacAuraInfoSheet sheet(MacDayStreakManager::shared());
            EXPECT_EQ(labelText(&sheet, u"streakCaption"_s), QString::fromUtf8(c.english));
        }
        // The shipped Russian table.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        MacAuraInfoSheet sheet(MacDayStreakManager::shared());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(labelText(&sheet, u"streakCaption"_s), QString::fromUtf8(c.russian));
    }
}

TEST_F(AuraInfoSheetTest, FollowsTheMirroredStreakWhileOpen)
{
    MacDayStreakManager::shared()->recordClaim(clock().now());
    MacAuraInfoSheet sheet(MacDayStreakManager::shared());
    EXPECT_EQ(sheet.streak(), 1);

    mirrorStreak(30);
    EXPECT_EQ(sheet.streak(), 30);
    EXPECT_EQ(labelText(&sheet, u"nextCounter"_s), u"30 / 60"_s);
    EXPECT_EQ(labelText(&sheet, u"currentDays"_s), u"30 days"_s);
}

// Counts the paint events of one widget.
class PaintCount final : public QObject
{
public:
    explicit PaintCount(QWidget *widget) { widget->installEventFilter(this); }
    int paints() const { return m_paints; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }

private:
    int m_paints = 0;
};

TEST_F(AuraInfoSheetTest, EachTileTicksAsSlowlyAsItsBlobsStaySmooth)
{
    using std::chrono::milliseconds;
    // The sizes the sheet shows tiles at.
    const qreal sizes[] = {22, 60, 68, 96};
    QList<milliseconds> largest;
    for (const AuraLevel &level : AuraLevel::allLevels()) {
        for (const qreal size : sizes) {
            SCOPED_TRACE(QStringLiteral("level %1, size %2").arg(level.dayRequirement()).arg(size).toStdString());
            const MacAuraGlowBox tile(level, size, true);
            if (!tile.hasBlobs())
                continue;
            const milliseconds interval = tile.tickInterval();
            EXPECT_EQ(interval, MacAuraGlowBox::frameIntervalFor(level.dayRequirement(), size));
            EXPECT_EQ(interval.count() % MacAuraGlowBox::frameInterval.count(), 0) << "frames fall on the fast ones";
            EXPECT_LE(interval, 4 * MacAuraGlowBox::frameInterval);
            // Over a minute of drift, no blob moves farther than a smooth step between two frames.
            const double step = std::chrono::duration<double>(interval).count();
            qreal farthest = 0;
            for (double t = 0; t < 60; t += 0.01) {
                for (int blob = 0; blob < 2; ++blob) {
                    const QPointF moved = MacAuraGlowBox::blobCenter(blob, level.dayRequirement(), size, t + step)
                        - MacAuraGlowBox::blobCenter(blob, level.dayRequirement(), size, t);
                    farthest = std::max(farthest, std::hypot(moved.x(), moved.y()));
                }
            }
            EXPECT_LE(farthest, MacAuraGlowBox::maxStepPerFrame);
            if (size == 96)
                largest.append(interval);
        }
    }
    // The small tiles by the progress bar take at most a frame in three; the largest, fastest tiles
    // every one.
    for (const AuraLevel &level : AuraLevel::allLevels())
        EXPECT_GE(MacAuraGlowBox::frameIntervalFor(level.dayRequirement(), 22), 3 * MacAuraGlowBox::frameInterval);
    EXPECT_TRUE(largest.contains(MacAuraGlowBox::frameInterval));
}

TEST_F(AuraInfoSheetTest, ATileFrameDrawsOnlyTheTilesPlaceAgainAndLooksTheSame)
{
    mirrorStreak(10);
    MacAuraInfoSheet sheet(MacDayStreakManager::shared());
    sheet.resize(520, 720);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    auto *name = sheet.findChild<QWidget *>(u"currentName"_s);
    ASSERT_NE(name, nullptr);
    const PaintCount namePaints(name);
    ASSERT_FALSE(sheet.progressTiles().isEmpty());
    const PaintCount tilePaints(sheet.progressTiles().first());
    const auto frames = [this](int count) {
        for (int frame = 0; frame < count; ++frame) {
            advance(MacAuraGlowBox::frameInterval);
            QCoreApplication::processEvents();
        }
    };
    // Whatever the first show still has to lay out and draw.
    frames(3);
    const int nameBefore = namePaints.paints();
    const int tileBefore = tilePaints.paints();

    // Up to 600 ms since the show: every tile, whichever of its frames it takes, has just drawn one.
    frames(9);
    EXPECT_GT(tilePaints.paints(), tileBefore) << "the tiles move";
    EXPECT_EQ(namePaints.paints(), nameBefore) << "nothing else on the sheet is drawn again for a tile's frame";

    // The picture with the tiles drawn again in place is the one a whole drawing gives.
    const QImage inPlace = sheet.grab().toImage();
    for (QWidget *child : sheet.findChildren<QWidget *>())
        child->update();
    const QImage whole = sheet.grab().toImage();
    EXPECT_GT(namePaints.paints(), nameBefore);
    EXPECT_EQ(inPlace, whole);
}

TEST_F(AuraInfoSheetTest, BackButtonAndEscapeCloseIt)
{
    QWidget window;
    window.resize(900, 800);
    window.show();
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "escape" : "back button");
        auto *content = new MacAuraInfoSheet(MacDayStreakManager::shared());
        auto *sheet = new Sheet(content, QSize(520, 720));
        SheetHost::of(&window)->present(sheet);
        EXPECT_FALSE(sheet->closeButton()->isVisible()) << "its own back button is the only close control";
        QSignalSpy dismissed(sheet, &Sheet::dismissed);
        if (byEscape)
            QTest::keyClick(content, Qt::Key_Escape);
        else
            content->backButton()->click();
        EXPECT_EQ(dismissed.size(), 1);
    }
}

} // namespace
