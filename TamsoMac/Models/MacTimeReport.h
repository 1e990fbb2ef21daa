#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "TamsoMac/Models/ToxicApp.h"
#include "TamsoMac/Models/WhyReason.h"

// The personal time report the introduction builds from the quiz's answers: what today's screen time
// adds up to over the years left, and the plan's lower daily figure.
class MacTimeReport
{
public:
    // age in whole years; the reasons and apps in the order chosen.
    MacTimeReport(int age, double hoursPerDay, const QList<WhyReason> &whys, const QList<ToxicApp> &apps);

    // Age 30, 4 hours a day, nothing chosen: shown if a scene needs a report before the quiz made one.
    static const MacTimeReport &fallback();

    // Years of the remaining life that the daily screen time adds up to (in years of 8,760 hours).
    double yearsLost() const { return m_yearsLost; }
    // 85 minus the age, at least 1.
    int lifeYearsLeft() const { return m_lifeYearsLeft; }
    // The chosen apps by name ("TikTok, YouTube and others"), or "social media"; never translated.
    QString primaryAppsLabel() const { return m_primaryAppsLabel; }
    std::optional<WhyReason> primaryWhy() const { return m_primaryWhy; }
    std::optional<WhyReason> secondaryWhy() const { return m_secondaryWhy; }
    double currentHoursPerDay() const { return m_currentHoursPerDay; }
    // The plan's aim: 55 % of today's hours, never below 0.8.
    double projectedHoursPerDay() const { return m_projectedHoursPerDay; }

    // "driven by habit + stress" in the current locale; empty without a reason.
    QString drivenByLine() const;

    // Hours a day as the projection's graph labels them: "4h" for a whole figure of 1 or more,
    // otherwise one decimal with a point ("2.2h", "0.8h", "7.0h").
    static QString formatHoursShort(double hours);

    bool operator==(const MacTimeReport &other) const = default;

private:
    double m_yearsLost;
    int m_lifeYearsLeft;
    QString m_primaryAppsLabel;
    std::optional<WhyReason> m_primaryWhy;
    std::optional<WhyReason> m_secondaryWhy;
    double m_currentHoursPerDay;
    double m_projectedHoursPerDay;
};
