#pragma once

#include <QList>
#include <QString>

// A reason the user gives for reaching for the phone.
enum class WhyReason { boredom, fomo, habit, procrastination, dopamine, stress, loneliness, sleep };

// The case name: "boredom", "fomo", ...
QString rawValue(WhyReason reason);
// The quiz's chip text, the time report's headline and the short label of its "driven by" line, each
// in the current locale.
QString title(WhyReason reason);
QString revealHeadline(WhyReason reason);
QString shortLabel(WhyReason reason);
const QList<WhyReason> &allWhyReasons();
