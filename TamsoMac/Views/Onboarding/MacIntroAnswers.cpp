#include "TamsoMac/Views/Onboarding/MacIntroAnswers.h"

#include <algorithm>
#include <cmath>

MacIntroAnswers::MacIntroAnswers(QObject *parent)
    : QObject(parent)
{
}

void MacIntroAnswers::setAge(double age)
{
    // The slider moves in whole years inside its range.
    const double years = std::isfinite(age) ? std::clamp(std::round(age), minimumAge, maximumAge) : initialAge;
    if (years == m_age)
        return;
    m_age = years;
    emit answersChanged();
}

void MacIntroAnswers::setScreenTime(ScreenTimeBucket bucket)
{
    if (m_screenTime == bucket)
        return;
    m_screenTime = bucket;
    emit answersChanged();
}

void MacIntroAnswers::setWhys(const QList<WhyReason> &whys)
{
    if (whys == m_whys)
        return;
    m_whys = whys;
    emit answersChanged();
}

void MacIntroAnswers::setToxicApps(const QList<ToxicApp> &apps)
{
    if (apps == m_toxicApps)
        return;
    m_toxicApps = apps;
    emit answersChanged();
}

void MacIntroAnswers::setQuizStep(int step)
{
    if (step <= m_quizStep)
        return;
    m_quizStep = step;
    emit quizStepChanged(step);
}
