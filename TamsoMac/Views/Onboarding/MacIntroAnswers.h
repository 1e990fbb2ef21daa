#pragma once

#include <QList>
#include <QObject>

#include <optional>

#include "TamsoMac/Models/ScreenTimeBucket.h"
#include "TamsoMac/Models/ToxicApp.h"
#include "TamsoMac/Models/WhyReason.h"

// The quiz's answers and page, owned by the introduction and edited by its quiz scene. They live only
// while the introduction is on screen; nothing here is stored.
class MacIntroAnswers final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacIntroAnswers)

public:
    static constexpr double initialAge = 25;
    static constexpr double minimumAge = 13;
    static constexpr double maximumAge = 99;
    // The loader's page; pages 0 to 3 are the four questions.
    static constexpr int loaderStep = 4;

    explicit MacIntroAnswers(QObject *parent = nullptr);

    // Years; whole numbers from 13 to 99 (the slider's range).
    double age() const { return m_age; }
    void setAge(double age);
    std::optional<ScreenTimeBucket> screenTime() const { return m_screenTime; }
    void setScreenTime(ScreenTimeBucket bucket);
    // In the order chosen.
    const QList<WhyReason> &whys() const { return m_whys; }
    void setWhys(const QList<WhyReason> &whys);
    const QList<ToxicApp> &toxicApps() const { return m_toxicApps; }
    void setToxicApps(const QList<ToxicApp> &apps);

    int quizStep() const { return m_quizStep; }
    // The quiz only moves forward: a step at or before the current one changes nothing.
    void setQuizStep(int step);

signals:
    void answersChanged();
    void quizStepChanged(int step);

private:
    double m_age = initialAge;
    std::optional<ScreenTimeBucket> m_screenTime;
    QList<WhyReason> m_whys;
    QList<ToxicApp> m_toxicApps;
    int m_quizStep = 0;
};
