#include <QLocale>

#include "TamsoMac/Models/MacTimeReport.h"
#include "TamsoMac/Models/ScreenTimeBucket.h"
#include "TamsoMac/Views/Onboarding/MacProjectionScene.h"
#include "TamsoMac/Views/Onboarding/MacRevealScene.h"
#include "TestEnvironment.h"

class TimeReportTest : public TamsoTest
{
protected:
    void TearDown() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        TamsoTest::TearDown();
    }
};

TEST_F(TimeReportTest, FiguresFollowTheAgeAndTheHours)
{
    struct Case
    {
        const char *name;
        int age;
        double hours;
        int lifeYearsLeft;
        double yearsLost;
        double projected;
    };
    const Case cases[] = {
        {"age 25 at 6 hours", 25, 6, 60, 15.0, 3.3},
        {"age 13 at 10 hours", 13, 10, 72, 30.0, 5.5},
        {"age 90 keeps one year left", 90, 2, 1, 2.0 / 24, 1.1},
        {"age 84 keeps one year left", 84, 2, 1, 2.0 / 24, 1.1},
        {"below 1.45 hours the plan floors at 0.8", 40, 1, 45, 45.0 / 24, 0.8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MacTimeReport report(c.age, c.hours, {}, {});
        EXPECT_EQ(report.lifeYearsLeft(), c.lifeYearsLeft);
        EXPECT_NEAR(report.yearsLost(), c.yearsLost, 1e-12);
        EXPECT_DOUBLE_EQ(report.currentHoursPerDay(), c.hours);
        EXPECT_NEAR(report.projectedHoursPerDay(), c.projected, 1e-12);
    }

    const MacTimeReport &fallback = MacTimeReport::fallback();
    EXPECT_EQ(fallback, MacTimeReport(30, 4, {}, {}));
    EXPECT_EQ(fallback.lifeYearsLeft(), 55);
    EXPECT_NEAR(fallback.yearsLost(), 9.1666666, 1e-6);
    EXPECT_EQ(fallback.primaryAppsLabel(), QStringLiteral("social media"));
    EXPECT_FALSE(fallback.primaryWhy());
}

TEST_F(TimeReportTest, TheScreenTimeAnswerCountsItsHoursAndNoAnswerCountsFour)
{
    const std::pair<std::optional<ScreenTimeBucket>, double> cases[]
        = {{ScreenTimeBucket::lt2, 2},   {ScreenTimeBucket::h2to4, 4}, {ScreenTimeBucket::h4to6, 6},
           {ScreenTimeBucket::h6to8, 8}, {ScreenTimeBucket::gt8, 10},  {std::nullopt, 4}};
    for (const auto &[bucket, expected] : cases) {
        SCOPED_TRACE(bucket ? rawValue(*bucket).toStdString() : "no answer");
        EXPECT_EQ(hours(bucket), expected);
        // With these answers the plan is always 55 % of today.
        EXPECT_DOUBLE_EQ(MacTimeReport(30, expected, {}, {}).projectedHoursPerDay(), expected * 0.55);
    }
    // The ranges are written with an en dash.
    EXPECT_EQ(label(ScreenTimeBucket::h2to4), QStringLiteral("2\u20134h"));
}

TEST_F(TimeReportTest, AppsLabelNamesTheChosenAppsInOrderAndNeverOther)
{
    struct Case
    {
        const char *name;
        QList<ToxicApp> apps;
        QString label;
    };
    const Case cases[] = {
        {"one app", {ToxicApp::tiktok, ToxicApp::other}, QStringLiteral("TikTok and others")},
        {"three apps in the order chosen",
         {ToxicApp::youtube, ToxicApp::instagram, ToxicApp::reddit},
         QStringLiteral("YouTube, Instagram, Reddit and others")},
        {"twitter is named X", {ToxicApp::twitter}, QStringLiteral("X and others")},
        {"other alone", {ToxicApp::other}, QStringLiteral("social media")},
        {"nothing chosen", {}, QStringLiteral("social media")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MacTimeReport(30, 4, {}, c.apps).primaryAppsLabel(), c.label);
    }
    EXPECT_FALSE(gridCases().contains(ToxicApp::other));
    EXPECT_EQ(gridCases().size(), 8);
}

TEST_F(TimeReportTest, ReasonsGiveTheDrivenByLineFromTheFirstTwo)
{
    struct Case
    {
        const char *name;
        QList<WhyReason> whys;
        std::optional<WhyReason> primary;
        std::optional<WhyReason> secondary;
        QString line;
    };
    const Case cases[] = {
        {"none", {}, std::nullopt, std::nullopt, QString()},
        {"one", {WhyReason::habit}, WhyReason::habit, std::nullopt, QStringLiteral("driven by habit")},
        {"two",
         {WhyReason::fomo, WhyReason::sleep},
         WhyReason::fomo,
         WhyReason::sleep,
         QStringLiteral("driven by FOMO + lost sleep")},
        {"a third is ignored",
         {WhyReason::stress, WhyReason::boredom, WhyReason::dopamine},
         WhyReason::stress,
         WhyReason::boredom,
         QStringLiteral("driven by stress + boredom")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MacTimeReport report(30, 4, c.whys, {});
        EXPECT_EQ(report.primaryWhy(), c.primary);
        EXPECT_EQ(report.secondaryWhy(), c.secondary);
        EXPECT_EQ(report.drivenByLine(), c.line);
    }
}

TEST_F(TimeReportTest, FiguresAreWrittenWithAPointWhateverTheLocale)
{
    // A locale whose decimal separator is a comma must not leak into the figures.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::pair<double, const char *> hours[]
        = {{4, "4h"}, {3.04, "3h"}, {1.0, "1h"}, {2.2, "2.2h"}, {0.8, "0.8h"}, {6.97, "7.0h"}, {0.99, "1.0h"}};
    for (const auto &[value, text] : hours) {
        SCOPED_TRACE(text);
        EXPECT_EQ(MacTimeReport::formatHoursShort(value), QString::fromLatin1(text));
    }
    const std::pair<double, const char *> years[] = {{9.1666, "9.2"}, {9.96, "10.0"}, {15, "15.0"}, {2.0 / 24, "0.1"}};
    for (const auto &[value, text] : years) {
        SCOPED_TRACE(text);
        EXPECT_EQ(MacRevealScene::yearsFigure(value), QString::fromLatin1(text));
    }
}

TEST_F(TimeReportTest, ProjectionFiguresRoundAsWritten)
{
    struct Case
    {
        const char *name;
        MacTimeReport report;
        qint64 hoursPerWeek;
        const char *years;
    };
    const Case cases[] = {
        {"fallback", MacTimeReport::fallback(), 13, "4.1"},
        {"age 25 at 6 hours: 6.7499... in doubles", MacTimeReport(25, 6, {}, {}), 19, "6.7"},
        {"age 25 at 10 hours: a half rounds away, a tie to even", MacTimeReport(25, 10, {}, {}), 32, "11.2"},
        {"one year left", MacTimeReport(84, 2, {}, {}), 6, "0.0"},
        {"a plan above today keeps one hour and no years", MacTimeReport(30, 0.5, {}, {}), 1, "0.0"},
    };
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MacProjectionScene::hoursKeptPerWeek(c.report), c.hoursPerWeek);
        EXPECT_EQ(MacProjectionScene::yearsKept(c.report), QString::fromLatin1(c.years));
    }
}

TEST_F(TimeReportTest, ThePlanCurveIsTheSameForEveryReport)
{
    const MacProjectionScene::Graph graph = MacProjectionScene::graph(QSizeF(520, 210));
    EXPECT_EQ(graph.start, QPointF(30, 37.8));
    EXPECT_EQ(graph.end, QPointF(490, 151.2));
    EXPECT_EQ(graph.control1, QPointF(234, 37.8));
    EXPECT_EQ(graph.control2, QPointF(286, 151.2));
    EXPECT_EQ(graph.floor, 196);
    EXPECT_EQ(graph.curve.pointAtPercent(0), graph.start);
    EXPECT_EQ(graph.curve.pointAtPercent(1), graph.end);
    // The area closes along the floor between the two ends.
    EXPECT_TRUE(graph.area.contains(QPointF(260, 190)));
    EXPECT_FALSE(graph.area.contains(QPointF(260, 200)));
    EXPECT_FALSE(graph.area.contains(QPointF(20, 100)));
}
