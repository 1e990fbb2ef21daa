#pragma once

#include <QImage>

#include "TamsoMac/Components/TextBlock.h"
#include "TamsoMac/Views/Onboarding/MacIntroSceneWidget.h"

// The opening scene: "your time." comes into focus, then, with a brief darkening of the screen,
// "or theirs?" rises in the brand gradient; a hint to click follows. A click anywhere moves on, but
// only once the second line has begun to appear.
class MacQuestionScene final : public MacIntroSceneWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacQuestionScene)

public:
    static constexpr qreal typeSize = 46;
    static constexpr double secondLineAt = 2.4;
    static constexpr double dimLiftAt = 2.6;
    static constexpr double hintAt = 4.2;

    explicit MacQuestionScene(Action onContinue, QWidget *parent = nullptr);

    double line1Opacity() const { return m_line1Opacity.value(now()); }
    double line1Blur() const { return m_line1Blur.value(now()); }
    double line2Opacity() const { return m_line2Opacity.value(now()); }
    double line2Offset() const { return m_line2Offset.value(now()); }
    double line2Scale() const { return m_line2Scale.value(now()); }
    double bgDim() const { return m_bgDim.value(now()); }
    double hintOpacity() const { return m_hintOpacity.value(now()); }
    bool canAdvance() const { return m_canAdvance; }

    // Where the lines and the hint are drawn (at rest), for the layout's checks.
    QRectF line1Rect() const { return m_line1Rect; }
    QRectF line2Rect() const { return m_line2Rect; }
    QRectF hintRect() const { return m_hintRect; }

protected:
    void runEntrance() override;
    void relayout() override;
    void paintEvent(QPaintEvent *event) override;
    QRect animatedArea(const AnimatedValue *value) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void revealSecondLine();

    Action m_onContinue;
    AnimatedValue m_line1Opacity {0};
    AnimatedValue m_line1Blur {8};
    AnimatedValue m_line2Opacity {0};
    AnimatedValue m_line2Offset {12};
    AnimatedValue m_line2Scale {1.06};
    AnimatedValue m_bgDim {0};
    AnimatedValue m_hintOpacity {0};
    bool m_canAdvance = false;

    TextBlock m_line1;
    TextBlock m_line2;
    TextBlock m_hint;
    QRectF m_line1Rect;
    QRectF m_line2Rect;
    QRectF m_hintRect;
    QImage m_line1Sharp;
    QImage m_line2Glow;
};
