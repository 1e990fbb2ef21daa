#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QRegion>

#include <functional>
#include <optional>
#include <utility>

#include "TamsoMac/Components/FrameTicker.h"
#include "TamsoMac/Models/FocusMode.h"
#include "TamsoMac/Models/HardBlockSession.h"
#include "TamsoMac/Models/SoftBlockConfig.h"

// The wide button pinned to the bottom of the dashboard that tells the focus mode at a glance: in
// awareness an invitation to start a session, in soft mode how much is blocked, in hard mode the time
// left, by the second. A click anywhere on it runs the host's action. It reads the blocker at every
// paint and holds no state of its own.
class MacFocusModePill final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacFocusModePill)

public:
    static constexpr qreal cornerRadius = 22;
    static constexpr int outerSideMargin = 16;
    static constexpr int outerBottomMargin = 24;
    static constexpr std::chrono::milliseconds frameInterval {100};

    // The texts of a mode, as the pill shows them.
    struct Content
    {
        FocusMode mode = FocusMode::awareness;
        QString label;
        // Soft: the counts; hard: the time left, when a session is recorded.
        std::optional<QString> detail;
        // "manage" in soft and hard mode.
        std::optional<QString> trailing;
        // Awareness: the start capsule's text.
        std::optional<QString> capsule;

        bool operator==(const Content &other) const = default;
    };

    MacFocusModePill(const QColor &auraColor, std::function<void()> onOpen, QWidget *parent = nullptr);

    QColor auraColor() const { return m_auraColor; }
    void setAuraColor(const QColor &color);

    static Content content(FocusMode mode, const SoftBlockConfig &softConfig,
                           const std::optional<HardBlockSession> &hardSession);
    // What the pill shows now, read from the blocker.
    Content currentContent() const;

    // The dot's colours by mode.
    static std::pair<QColor, QColor> dotColors(FocusMode mode);
    // The dot's breath at a moment (seconds since 2001): 0...1, once every 2 seconds.
    static qreal dotPulse(double timelineSeconds);
    // Where the shimmer's bright streak starts at a moment, in degrees: a full turn every 15 seconds.
    static qreal shimmerAngle(double timelineSeconds);
    // The colour times the factor, opaque; an invalid colour counts as white.
    static QColor darkened(const QColor &color, double factor);

    // The pill's shape inside the widget (without the outer margins).
    QRectF pillRect() const;
    // What a frame repaints: the dot, and in awareness the outline the shimmer runs along; nothing
    // else on the pill moves.
    QRegion movingRegion() const;
    bool isTicking() const { return m_ticker.isTicking(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // Only the pill reacts, not the margins around it.
    bool hitButton(const QPoint &pos) const override;

private:
    qreal pillHeight(FocusMode mode) const;
    void paintBackground(QPainter *painter, const QRectF &pill, FocusMode mode, double t) const;
    void paintDot(QPainter *painter, const QPointF &center, FocusMode mode, double t) const;
    QPointF dotCenter() const;
    // A frame: the moving parts, or the whole pill when what it shows changed (the countdown).
    void frame();

    QColor m_auraColor;
    std::function<void()> m_onOpen;
    FrameTicker m_ticker;
    Content m_shown;
};
