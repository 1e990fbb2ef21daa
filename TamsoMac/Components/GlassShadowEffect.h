#pragma once

#include <QGraphicsEffect>
#include <QImage>
#include <QList>
#include <QPixmap>

#include <functional>

#include "TamsoMac/Components/GlassPainting.h"

// Draws a glass widget's shadows and glows outside its own rectangle (a widget cannot paint beyond
// its bounds, its effect can), then the widget itself; optionally draws over the widget and its
// children and cuts the result to the widget's rounded shape with smooth edges.
//
// A widget made into one picture (cut to its shape or with an overlay) is kept as that picture until
// something on it changes: the card is translucent, so whatever moves beneath it (an animated
// background, a sheet's glow) would otherwise make the whole picture again on every frame.
class GlassShadowEffect final : public QGraphicsEffect
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlassShadowEffect)

public:
    using Overlay = std::function<void(QPainter *painter, const QRectF &rect)>;

    explicit GlassShadowEffect(QObject *parent = nullptr);

    // The rounded shape of the widget: its rectangle with this corner radius.
    void setCornerRadius(qreal radius);
    void setShadows(const QList<GlassPainting::Shadow> &shadows);
    // Clips the widget and its children to the rounded shape.
    void setClipsToShape(bool clips);
    // Drawn above the widget's children, before clipping (a card's border over its content).
    void setOverlay(Overlay overlay);

    QRectF boundingRectFor(const QRectF &rect) const override;

    // The widget as last drawn is kept, and still matches what the widget would draw.
    bool keepsPicture() const;

protected:
    void draw(QPainter *painter) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Qt draws the source of an effect whose widget lies inside another effect's widget at the wrong
    // place when that outer effect renders it into a picture of its own; a picture of this source is
    // placed right in either case, so such a widget always goes through one.
    bool insideAnotherEffect() const;
    bool canKeepPicture() const;
    bool pictureIsCurrent(const QRectF &rect, qreal ratio) const;
    bool keepPicture(const QRectF &rect, qreal ratio);
    void dropPicture();

    qreal m_cornerRadius = 0;
    QList<GlassPainting::Shadow> m_shadows;
    bool m_clips = false;
    Overlay m_overlay;

    QImage m_picture;
    QPoint m_pictureOffset;
    QRectF m_pictureRect;
    qreal m_pictureRatio = 0;
    // Qt keeps its own copy of the widget's last picture and lets it go whenever the widget or one
    // of its children asks to be repainted; while this one is shared with that copy, nothing has.
    QPixmap m_sourceProbe;
};
