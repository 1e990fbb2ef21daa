#pragma once

#include <QPointer>

#include <array>

#include "TamsoMac/Components/TextBlock.h"
#include "TamsoMac/Models/ScreenTimeBucket.h"
#include "TamsoMac/Models/ToxicApp.h"
#include "TamsoMac/Models/WhyReason.h"
#include "TamsoMac/Views/Onboarding/MacIntroSceneWidget.h"

class MacIntroAnswers;
class QAbstractButton;

// Four short questions, one page at a time — age, daily screen time, two reasons, three apps — then
// the analysing pause. Only the age page has a button; each later page moves on by itself a moment
// after its last choice, which shows as chosen in the meantime. The answers and the page live in the
// introduction's MacIntroAnswers; the delayed moves are tied to it, so none outlives the introduction.
class MacQuizScene final : public MacIntroSceneWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacQuizScene)

public:
    static constexpr int maxWhys = 2;
    static constexpr int maxApps = 3;
    static constexpr double screenTimeDelay = 0.35;
    static constexpr double whyDelay = 0.4;
    static constexpr double appsDelay = 0.4;
    static constexpr double loaderSeconds = 6.2;
    static constexpr double pageFadeSeconds = 0.3;
    // The step changes and the header's capsules move with this ease-in-out.
    static constexpr double stepAnimationSeconds = 0.35;
    static constexpr qreal pageMaxWidth = 560;

    MacQuizScene(MacIntroAnswers *answers, Action onDone, QWidget *parent = nullptr);

    // The selection rules of the pages, as a click applies them.
    void chooseScreenTime(ScreenTimeBucket bucket);
    void toggleWhy(WhyReason reason);
    void toggleApp(ToxicApp app);

    // The page on screen (the incoming one while pages cross-fade).
    QWidget *currentPage() const { return m_page; }
    bool showsHeader() const;
    double headerOpacity() const { return m_headerOpacity.value(now()); }
    // Capsule i of the header: 1 filled with the brand colour, 0 faint.
    double capsuleFill(int index) const;
    // Where the pages are placed (the loader takes the whole scene).
    QRect pageArea(int step) const;

    // The emoji before each answer.
    static QString emoji(ScreenTimeBucket bucket);
    static QString emoji(WhyReason reason);

protected:
    void runEntrance() override { }
    void relayout() override;
    void animationFrame() override;
    void paintEvent(QPaintEvent *event) override;
    QRect animatedArea(const AnimatedValue *value) const override;

private:
    void showStep(int step);
    QWidget *makePage(int step);
    QWidget *agePage();
    QWidget *screenTimePage();
    QWidget *whyPage();
    QWidget *appsPage();
    QWidget *page(const QString &questionKey, const QString &helperKey, int spacing);
    static void addCentred(QWidget *page, QWidget *choices);
    void refreshSelection();
    // A choice card of a page and whether its answer is chosen.
    void addChoice(QAbstractButton *chip, std::function<bool()> isChosen);

    MacIntroAnswers *m_answers;
    Action m_onDone;
    int m_step;
    QWidget *m_page = nullptr;
    QPointer<QWidget> m_outgoingPage;
    AnimatedValue m_pageFade {1};
    AnimatedValue m_headerOpacity {1};
    std::array<AnimatedValue, 4> m_capsules;
    struct Choice
    {
        QPointer<QAbstractButton> button;
        std::function<bool()> isChosen;
    };
    QList<Choice> m_choices;

    TextBlock m_headerTitle;
    QPointF m_headerTitleAt;
    QRectF m_capsuleRow;
    qreal m_headerBottom = 0;
};
