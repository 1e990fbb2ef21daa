#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

#include "TamsoMac/Components/FrameTicker.h"
#include "TamsoMac/Models/AuraLevel.h"

// The tile that stands for one aura level: a dark rounded square in which two soft blobs of the level's
// glow drift on paths of their own, so no two levels move alike. A level not reached yet glows at 40 %
// strength; the last level shows its dark base alone. The drift is a pure function of the clock.
class MacAuraGlowBox final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacAuraGlowBox)

public:
    // The blobs are soft and drift a few points a second: 20 frames a second keep the fastest smooth,
    // and a sheet holds a dozen tiles, each repainting what lies beneath it on every frame.
    static constexpr std::chrono::milliseconds frameInterval {50};
    // The farthest a blob moves from one frame to the next while it still looks smooth.
    static constexpr qreal maxStepPerFrame = 2.0;
    // The slowest frames (a whole number of frameInterval, at most four) at which no blob of a tile of
    // that level and size moves more than maxStepPerFrame; a small or slow tile needs fewer frames, and
    // its frames fall on those of the fast ones.
    static std::chrono::milliseconds frameIntervalFor(qint64 dayRequirement, qreal size);

    MacAuraGlowBox(const AuraLevel &aura, qreal size, bool isUnlocked, QWidget *parent = nullptr);

    const AuraLevel &aura() const { return m_aura; }
    qreal side() const { return m_size; }
    bool isUnlocked() const { return m_unlocked; }
    // The whole tile at this opacity (the next level's tile is shown at 70 %).
    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }
    bool hasBlobs() const;
    bool isTicking() const { return m_ticker.isTicking(); }
    std::chrono::milliseconds tickInterval() const { return m_ticker.interval(); }

    // The centres of the two blobs at timeline second t, in the tile's coordinates.
    static QPointF blobCenter(int blob, qint64 dayRequirement, qreal size, double t);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    const QImage &blobImage(int blob, qreal ratio);

    AuraLevel m_aura;
    qreal m_size;
    bool m_unlocked;
    qreal m_opacity = 1.0;
    // The blurred blobs never change shape, only place: each is made once per pixel ratio.
    QImage m_blobs[2];
    QPointF m_blobOrigins[2];
    qreal m_blobRatio = 0;
    FrameTicker m_ticker;
};
