#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QWidget>

#include <optional>

#include "TamsoMac/Components/FrameTicker.h"

// A living ring around a round avatar: two soft blobs in the streak's aura colour drift around the
// centre, visible only inside the band between the avatar's edge and the ring's outer edge, with a
// faint white rim. The streak sets the blobs' speeds and phases, so rings of different people move out
// of step. Up to 20 frames a second, only while on screen. Callers lay the avatar over its centre.
class MacAuraAvatarRing final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacAuraAvatarRing)

public:
    static constexpr std::chrono::milliseconds frameInterval { 50 };

    // The per-streak constants of the motion.
    struct Motion
    {
        double k1 = 0;
        double k2 = 0;
        double k3 = 0;
        double k4 = 0;
        double phi1 = 0;
        double phi2 = 0;
    };
    // The two blobs at one moment: centres in the ring's own square (0, 0, D, D) and diameters.
    struct Blobs
    {
        QPointF centerA;
        qreal diameterA = 0;
        QPointF centerB;
        qreal diameterB = 0;
    };

    MacAuraAvatarRing(std::optional<qint64> streak, qreal size, qreal ringWidth, QWidget *parent = nullptr);

    std::optional<qint64> streak() const { return m_streak; }
    void setStreak(std::optional<qint64> streak);
    qreal avatarSize() const { return m_size; }
    qreal ringWidth() const { return m_ringWidth; }
    // The ring's outer diameter: size + 2 x ringWidth.
    qreal outerDiameter() const { return m_size + 2 * m_ringWidth; }

    bool isTicking() const { return m_ticker.isTicking(); }

    // The glow colour of the streak's aura level; the brand colour below one day.
    static QColor auraColor(std::optional<qint64> streak);
    static Motion motion(std::optional<qint64> streak);
    static Blobs blobs(const Motion &motion, qreal outerDiameter, double t);
    // The band between the avatar and the outer edge (fill it with the odd-even rule).
    static QPainterPath bandPath(qreal outerDiameter, qreal ringWidth);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void prepare();

    std::optional<qint64> m_streak;
    qreal m_size;
    qreal m_ringWidth;
    // Worked out when an input changes; a frame only moves the blobs.
    QColor m_color;
    Motion m_motion;
    QPainterPath m_band;
    FrameTicker m_ticker;
};
