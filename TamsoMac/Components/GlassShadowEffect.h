#pragma once

#include <QGraphicsEffect>
#include <QList>

#include <functional>

#include "TamsoMac/Components/GlassPainting.h"

// Draws a glass widget's shadows and glows outside its own rectangle (a widget cannot paint beyond
// its bounds, its effect can), then the widget itself; optionally draws over the widget and its
// children and cuts the result to the widget's rounded shape with smooth edges.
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

protected:
    void draw(QPainter *painter) override;

private:
    // Qt draws the source of an effect whose widget lies inside another effect's widget at the wrong
    // place when that outer effect renders it into a picture of its own; a picture of this source is
    // placed right in either case, so such a widget always goes through one.
    bool insideAnotherEffect() const;

    qreal m_cornerRadius = 0;
    QList<GlassPainting::Shadow> m_shadows;
    bool m_clips = false;
    Overlay m_overlay;
};
