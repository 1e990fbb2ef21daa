#pragma once

#include <QList>
#include <QString>

#include <optional>

// The quiz's answer to "how much screen time a day", in ranges of hours.
enum class ScreenTimeBucket { lt2, h2to4, h4to6, h6to8, gt8 };

// The case name: "lt2", "h2to4", ...
QString rawValue(ScreenTimeBucket bucket);
// The range as the quiz shows it, in the current locale.
QString label(ScreenTimeBucket bucket);
// The hours a day the time report counts for the answer; 4 when the question was left unanswered.
double hours(std::optional<ScreenTimeBucket> bucket);
const QList<ScreenTimeBucket> &allScreenTimeBuckets();
