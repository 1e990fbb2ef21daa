#include "FocusTestSupport.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "TamsoMac/Views/Focus/FocusActionButton.h"
#include "TamsoMac/Views/Focus/MacHardCompleteSheet.h"
#include "TamsoMac/Views/Focus/MacPostSurrenderSheet.h"
#include "TamsoMac/Views/Focus/MacSoftSessionSummarySheet.h"
#include "TamsoMac/Views/Focus/SummarySessionIcon.h"

class SessionSummarySheetsTest : public FocusTest
{
protected:
    static SoftSessionSummary soft(qint64 opens, qint64 minutes)
    {
        return SoftSessionSummary {.opensToday = opens,
                                   .tokensSpent = SoftSessionSummary::tokensSpentFor(200, opens),
                                   .baseCost = 200,
                                   .nextCost = 200,
                                   .sessionMinutes = minutes};
    }
};

TEST_F(SessionSummarySheetsTest, TheSoftRecapTalksAboutTheOpens)
{
    struct Case
    {
        const char *name;
        qint64 opens;
        QString glyph;
        bool details;
    };
    const Case cases[] = {
        {"no open: a perfect session", 0, QStringLiteral("✦"), false},
        {"one slip", 1, QStringLiteral("○"), true},
        {"two opens", 2, QStringLiteral("◑"), true},
        {"three opens", 3, QStringLiteral("◑"), true},
        {"four and more", 4, QStringLiteral("◐"), true},
        {"many more", 40, QStringLiteral("◐"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MacSoftSessionSummarySheet sheet(soft(c.opens, 42), {});
        EXPECT_EQ(MacSoftSessionSummarySheet::feedbackMessage(c.opens).emoji, c.glyph);
        EXPECT_EQ(sheet.showsDetails(), c.details);
        EXPECT_TRUE(sheet.shownTexts().contains(c.glyph));
        EXPECT_EQ(sheet.shownTexts().contains(QStringLiteral("cost escalation")), c.details);
    }

    const QStringList texts = MacSoftSessionSummarySheet(soft(2, 95), {}).shownTexts();
    for (const QString &text :
         {QStringLiteral("soft recap"), QStringLiteral("here's how today went"), QStringLiteral("1h 35m"),
          QStringLiteral("protected this session"), QStringLiteral("2"), QStringLiteral("opens"), QStringLiteral("600"),
          QStringLiteral("tokens spent"),
          QStringLiteral("you caught yourself early — that's progress. each session makes you stronger."),
          QStringLiteral("200 → 600 tokens (2 opens)")})
        EXPECT_TRUE(texts.contains(text)) << text.toStdString();

    // One slip is one open, not "1 opens".
    const QStringList single = MacSoftSessionSummarySheet(soft(1, 10), {}).shownTexts();
    EXPECT_TRUE(single.contains(QStringLiteral("open")));
    EXPECT_TRUE(single.contains(QStringLiteral("200 → 200 tokens (1 open)")));
    EXPECT_FALSE(single.contains(QStringLiteral("opens")));

    MacSoftSessionSummarySheet unmeasured(soft(0, 0), {});
    EXPECT_FALSE(unmeasured.showsDuration()) << "no start was stored: only the two figures";
    EXPECT_FALSE(unmeasured.shownTexts().contains(QStringLiteral("protected this session")));

    const struct
    {
        qint64 minutes;
        QString text;
    } lengths[] = {{59, QStringLiteral("59m")},
                   {60, QStringLiteral("1h")},
                   {61, QStringLiteral("1h 1m")},
                   {120, QStringLiteral("2h")}};
    for (const auto &l : lengths)
        EXPECT_EQ(SessionSummarySheet::summaryFormatDuration(l.minutes), l.text);
}

TEST_F(SessionSummarySheetsTest, TheHardSheetShowsTheBonusUngrouped)
{
    struct Case
    {
        const char *name;
        HardCompleteSummary summary;
        QString figure;
        QString title;
        QString hint;
    };
    const Case cases[] = {
        {"settled by the server: no bonus",
         {.stake = 12'500, .earned = 12'500, .bonusPercent = 0, .duration = 7'200},
         QStringLiteral("+0"),
         QStringLiteral("+0% bonus"),
         QStringLiteral("longer = bigger")},
        {"half again",
         {.stake = 1'000, .earned = 1'500, .bonusPercent = 50, .duration = 14'400},
         QStringLiteral("+500"),
         QStringLiteral("+50% bonus"),
         QStringLiteral("longer = bigger")},
        {"a full-day pact",
         {.stake = 1'000, .earned = 1'700, .bonusPercent = 70, .duration = 28'800},
         QStringLiteral("+700"),
         QStringLiteral("+70% bonus"),
         QStringLiteral("max bonus reached")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MacHardCompleteSheet::bonusFigure(c.summary), c.figure);
        EXPECT_EQ(MacHardCompleteSheet::bonusTitle(c.summary), c.title);
        EXPECT_EQ(MacHardCompleteSheet::lengthHint(c.summary).first, c.hint);
        const QStringList texts = MacHardCompleteSheet(c.summary, {}).shownTexts();
        EXPECT_TRUE(texts.contains(QString::number(c.summary.stake))) << "figures are never grouped";
        EXPECT_TRUE(texts.contains(c.figure));
        EXPECT_TRUE(texts.contains(c.hint));
    }
    const QStringList texts
        = MacHardCompleteSheet({.stake = 500, .earned = 675, .bonusPercent = 35, .duration = 7'200}, {}).shownTexts();
    for (const QString &text : {QStringLiteral("hard complete"), QStringLiteral("you stayed focused the entire time"),
                                QStringLiteral("2h"), QStringLiteral("locked in"), QStringLiteral("committed"),
                                QStringLiteral("+175"), QStringLiteral("earned on top of your 500 staked"),
                                QStringLiteral("longer sessions earn higher bonuses (up to +70%)")})
        EXPECT_TRUE(texts.contains(text)) << text.toStdString();
}

TEST_F(SessionSummarySheetsTest, ThePostSurrenderSheetShowsHowFarItGot)
{
    struct Case
    {
        const char *name;
        HardSurrenderSummary summary;
        QString percent;
        QString held;
    };
    const Case cases[] = {
        {"planned under a minute: an empty ring",
         {.stakedLost = 500, .heldFor = 30, .totalDuration = 50},
         QStringLiteral("0%"),
         QStringLiteral("you held for 30s")},
        {"held under a minute",
         {.stakedLost = 500, .heldFor = 59, .totalDuration = 7'200},
         QStringLiteral("0%"),
         QStringLiteral("you held for 59s")},
        {"three quarters",
         {.stakedLost = 500, .heldFor = 5'400, .totalDuration = 7'200},
         QStringLiteral("75%"),
         QStringLiteral("you held for 1h 30min")},
        {"all the way",
         {.stakedLost = 500, .heldFor = 7'300, .totalDuration = 7'200},
         QStringLiteral("100%"),
         QStringLiteral("you held for 2h 1min")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList texts = MacPostSurrenderSheet(c.summary, {}).shownTexts();
        EXPECT_TRUE(texts.contains(c.percent));
        EXPECT_TRUE(texts.contains(c.held));
    }
    const HardSurrenderSummary released {.stakedLost = 12'500, .heldFor = 600, .totalDuration = 3'600};
    EXPECT_EQ(MacPostSurrenderSheet::lossTitle(released), QStringLiteral("12\u00a0500 tokens gone"));
    const QStringList texts = MacPostSurrenderSheet(released, {}).shownTexts();
    for (const QString &text :
         {QStringLiteral("you stepped back"), QStringLiteral("that took honesty"), QStringLiteral("of the way"),
          QStringLiteral("12\u00a0500 tokens gone"), QStringLiteral("that was the cost of this session"),
          QStringLiteral("try again anytime"), QStringLiteral("start fresh whenever you're ready")})
        EXPECT_TRUE(texts.contains(text)) << text.toStdString();
}

TEST_F(SessionSummarySheetsTest, BothButtonsCloseAndTouchNothingElse)
{
    blocker().setTokenBalance(700);
    int closes = 0;
    MacHardCompleteSheet sheet({.stake = 500, .earned = 675, .bonusPercent = 35, .duration = 7'200},
                               [&closes] { ++closes; });
    sheet.resize(SessionSummarySheet::sheetSize);
    sheet.show();
    click(sheet.closeButton());
    click(sheet.doneButton());
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(blocker().tokenBalance(), 700);
    EXPECT_EQ(blocker().currentMode(), FocusMode::awareness);
    EXPECT_FALSE(sheet.grab().toImage().isNull());
}

TEST_F(SessionSummarySheetsTest, ThePicturesComeFromTheBundle)
{
    for (const QString &name : {QStringLiteral("icon_soft_recap"), QStringLiteral("icon_hard_complete"),
                                QStringLiteral("icon_hard_surrender")}) {
        SCOPED_TRACE(name.toStdString());
        const QImage picture = SummarySessionIcon::summaryIcon(name);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(420, 420)) << "twice the 210 points they are shown at";
    }
    SummarySessionIcon missing(QStringLiteral("no_such_picture"), Qt::white);
    EXPECT_TRUE(missing.picture().isNull());
    missing.resize(300, SummarySessionIcon::blockHeight);
    EXPECT_FALSE(missing.grab().toImage().isNull()) << "the glow alone";
}

TEST_F(SessionSummarySheetsTest, TheAccentFollowsTheStreakWhileOpen)
{
    MacPostSurrenderSheet sheet({.stakedLost = 500, .heldFor = 600, .totalDuration = 3'600}, {});
    const auto doneFill = [&sheet] { return qobject_cast<FocusActionButton *>(sheet.doneButton())->style().fill; };
    EXPECT_EQ(doneFill(), AppColors::brandPrimary()) << "no streak yet";
    MacAccountManager::MirroredAccount mirror;
    mirror.streak = 30;
    MacAccountManager::shared()->setMirrorForTesting(mirror);
    EXPECT_EQ(doneFill(), AuraLevel::getCurrentLevel(30)->glowColor());
}
