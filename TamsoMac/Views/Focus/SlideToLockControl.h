#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

#include "TamsoMac/Components/FrameTicker.h"
#include "TamsoMac/Components/SpringAnimation.h"

// The commit gesture of the hard card: a round knob dragged along a capsule track. Only a release at
// 85 % of the way or further asks the owner (onConfirm); on yes the knob snaps to the end and the
// control reads "locked" for good, on no it springs back and can be used again. Disabled, it is drawn
// at 40 % and ignores the mouse.
class SlideToLockControl final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SlideToLockControl)

public:
    static constexpr int controlHeight = 56;
    static constexpr qreal knobSize = 48;
    static constexpr qreal margin = 4;
    static constexpr qreal confirmThreshold = 0.85;
    // The pointer must move this far before the knob follows.
    static constexpr qreal dragStartDistance = 10;
    static constexpr qreal disabledOpacity = 0.4;

    SlideToLockControl(const QColor &auraColor, qint64 bonusPercent, std::function<bool()> onConfirm,
                       QWidget *parent = nullptr);

    void setAuraColor(const QColor &color);
    void setBonusPercent(qint64 bonusPercent);
    qint64 bonusPercent() const { return m_bonusPercent; }
    void setOnConfirm(std::function<bool()> onConfirm) { m_onConfirm = std::move(onConfirm); }

    // The largest knob offset on a control of width w, and how far along an offset is (0 without travel).
    static qreal travel(qreal width) { return width - knobSize - 2 * margin; }
    static qreal progress(qreal dragX, qreal width);
    static QString labelText(bool confirmed, qint64 bonusPercent);
    static qreal labelOpacity(qreal progress);

    bool isConfirmed() const { return m_confirmed; }
    // The knob's offset from its rest position now (mid-spring too), and where it is heading.
    qreal dragX() const;
    qreal restingDragX() const { return m_spring.target(); }
    qreal currentProgress() const { return progress(dragX(), width()); }
    QRectF knobRect() const;
    bool isAnimating() const { return m_ticker.isRunning(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void release();
    // Forgets a press or drag under way (a disabled or hidden control never hears its release) and
    // sends the knob home.
    void cancelGesture();
    void springTo(qreal target, double response);
    void tick();

    QColor m_auraColor;
    qint64 m_bonusPercent;
    std::function<bool()> m_onConfirm;
    bool m_confirmed = false;
    SpringAnimation m_spring;
    std::optional<QPointF> m_pressAt;
    bool m_dragging = false;
    FrameTicker m_ticker;
};
