#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// Three right-pointing chevrons that brighten from left to right while sliding right, then start
// over: the invitation to drag the dashboard's card over to yesterday. Runs only while on screen.
class MacSwipeRightHintChevrons final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacSwipeRightHintChevrons)

public:
    static constexpr int chevronSize = 16;
    static constexpr int spacing = 3;
    static constexpr qreal restOffset = -6;
    static constexpr qreal driftOffset = 14;
    static constexpr int cycleMilliseconds = 1100;

    explicit MacSwipeRightHintChevrons(const QColor &accent, QWidget *parent = nullptr);

    // At a point of the drift (0 at rest, 1 fully drifted): chevron i's opacity and the row's offset.
    static qreal chevronOpacity(int index, qreal drift);
    static qreal rowOffset(qreal drift);

    qreal drift() const { return m_drift; }
    bool isAnimating() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_accent;
    QVariantAnimation *m_animation;
    qreal m_drift = 0;
};
