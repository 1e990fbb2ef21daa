#pragma once

#include "TamsoMac/Components/TextBlock.h"
#include "TamsoMac/Views/Onboarding/MacIntroSceneWidget.h"

class MacIntroPillButton;

// The day as a budget: a large counter of the day's 1,440 minutes counts down by the 287 that went
// to social apps yesterday, then three lines explain the loss and the promise, and "next" moves on.
class MacPromiseScene final : public MacIntroSceneWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacPromiseScene)

public:
    static constexpr int startMinutes = 1440;
    static constexpr int targetMinutes = 1153;
    static constexpr int countStep = 5;
    static constexpr std::chrono::milliseconds countInterval {20};
    static constexpr double countDownAt = 1.4;

    explicit MacPromiseScene(Action onContinue, QWidget *parent = nullptr);

    int counter() const { return m_counter; }
    bool isCounting() const { return m_counterTimer.isActive(); }
    double counterOpacity() const { return m_counterOpacity.value(now()); }
    double labelOpacity() const { return m_labelOpacity.value(now()); }
    double spentOpacity() const { return m_spentOpacity.value(now()); }
    double daysOpacity() const { return m_daysOpacity.value(now()); }
    double keepOpacity() const { return m_keepOpacity.value(now()); }
    double ctaOpacity() const { return m_ctaOpacity.value(now()); }
    MacIntroPillButton *nextButton() const { return m_next; }

    // One step of the count-down from a value: 5 lower, never below the target.
    static int nextCount(int counter);

    void sceneWillDisappear() override;

protected:
    void runEntrance() override;
    void relayout() override;
    void paintEvent(QPaintEvent *event) override;
    QRect animatedArea(const AnimatedValue *value) const override;

private:
    void startCountDown();
    void countDown();
    QRect counterArea() const;

    int m_counter = startMinutes;
    AnimatedValue m_counterOpacity {0};
    AnimatedValue m_labelOpacity {0};
    AnimatedValue m_spentOpacity {0};
    AnimatedValue m_daysOpacity {0};
    AnimatedValue m_keepOpacity {0};
    AnimatedValue m_ctaOpacity {0};
    ScheduledTask m_counterTimer;

    MacIntroPillButton *m_next;
    TextBlock m_label;
    TextBlock m_spent;
    TextBlock m_days;
    TextBlock m_keep;
    QFont m_counterFont;
    qreal m_counterTop = 0;
    qreal m_counterHeight = 0;
    QPointF m_labelAt;
    QPointF m_spentAt;
    QPointF m_daysAt;
    QPointF m_keepAt;
};
