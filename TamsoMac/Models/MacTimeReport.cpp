#include "TamsoMac/Models/MacTimeReport.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "TamsoMac/Helpers/TextFormat.h"

MacTimeReport::MacTimeReport(int age, double hoursPerDay, const QList<WhyReason> &whys, const QList<ToxicApp> &apps)
    // Worked in 64 bits so no age, however odd, can overflow the subtraction.
    : m_lifeYearsLeft(static_cast<int>(std::clamp<qint64>(85 - qint64(age), 1, std::numeric_limits<int>::max())))
    , m_currentHoursPerDay(hoursPerDay)
    , m_projectedHoursPerDay(std::max(hoursPerDay * 0.55, 0.8))
{
    m_yearsLost = hoursPerDay * 365 * m_lifeYearsLeft / 8760;

    QStringList named;
    for (ToxicApp app : apps) {
        if (app != ToxicApp::other)
            named.append(displayName(app));
    }
    m_primaryAppsLabel = named.isEmpty() ? QStringLiteral("social media")
                                         : named.join(QStringLiteral(", ")) + QStringLiteral(" and others");

    if (!whys.isEmpty())
        m_primaryWhy = whys.first();
    if (whys.size() >= 2)
        m_secondaryWhy = whys.at(1);
}

const MacTimeReport &MacTimeReport::fallback()
{
    static const MacTimeReport report(30, 4, {}, {});
    return report;
}

QString MacTimeReport::drivenByLine() const
{
    if (!m_primaryWhy)
        return {};
    if (!m_secondaryWhy)
        return tamsoText(QStringLiteral("driven by %@"), shortLabel(*m_primaryWhy));
    return tamsoText(QStringLiteral("driven by %@ + %@"), shortLabel(*m_primaryWhy), shortLabel(*m_secondaryWhy));
}

QString MacTimeReport::formatHoursShort(double hours)
{
    const double whole = std::floor(hours);
    if (hours >= 1 && hours - whole < 0.05)
        return QString::number(qint64(whole)) + QLatin1Char('h');
    return fillFormat(QStringLiteral("%.1fh"), {hours});
}
