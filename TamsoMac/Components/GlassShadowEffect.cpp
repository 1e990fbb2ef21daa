#include "TamsoMac/Components/GlassShadowEffect.h"

#include <QPainter>
#include <QWidget>

#include <utility>

GlassShadowEffect::GlassShadowEffect(QObject *parent)
    : QGraphicsEffect(parent)
{
}

void GlassShadowEffect::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    updateBoundingRect();
    update();
}

void GlassShadowEffect::setShadows(const QList<GlassPainting::Shadow> &shadows)
{
    m_shadows = shadows;
    updateBoundingRect();
    update();
}

void GlassShadowEffect::setClipsToShape(bool clips)
{
    m_clips = clips;
    update();
}

void GlassShadowEffect::setOverlay(Overlay overlay)
{
    m_overlay = std::move(overlay);
    update();
}

QRectF GlassShadowEffect::boundingRectFor(const QRectF &rect) const
{
    QRectF bounds = rect;
    for (const GlassPainting::Shadow &shadow : m_shadows)
        bounds = bounds.united(rect.marginsAdded(GlassPainting::shadowExtent(shadow)));
    return bounds;
}

bool GlassShadowEffect::insideAnotherEffect() const
{
    const auto *widget = qobject_cast<const QWidget *>(parent());
    for (const QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (w->graphicsEffect())
            return true;
    }
    return false;
}

void GlassShadowEffect::draw(QPainter *painter)
{
    const QRectF rect = sourceBoundingRect(Qt::LogicalCoordinates);
    if (rect.isEmpty())
        return;
    const QPainterPath shape = GlassPainting::continuousRoundedRect(rect, m_cornerRadius);
    for (const GlassPainting::Shadow &shadow : m_shadows)
        GlassPainting::drawShadow(painter, shape, shadow);

    if (!m_clips && !m_overlay && !insideAnotherEffect()) {
        drawSource(painter);
        return;
    }
    // The widget with its children as one picture, so the border can go over the children and the
    // corners can be cut with smooth edges (a clip region would leave them jagged).
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (source.isNull())
        return;
    QImage composed = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter layer(&composed);
        layer.setRenderHint(QPainter::Antialiasing);
        layer.translate(-QPointF(offset));
        if (m_overlay)
            m_overlay(&layer, rect);
    }
    if (m_clips) {
        // Keeps only what lies inside the shape; the mask covers every pixel, so the corners outside
        // the shape are cleared too (a fill of the shape alone would leave them).
        QImage mask(composed.size(), QImage::Format_ARGB32_Premultiplied);
        mask.setDevicePixelRatio(composed.devicePixelRatio());
        mask.fill(Qt::transparent);
        {
            QPainter maskPainter(&mask);
            maskPainter.setRenderHint(QPainter::Antialiasing);
            maskPainter.translate(-QPointF(offset));
            maskPainter.fillPath(shape, Qt::black);
        }
        QPainter layer(&composed);
        layer.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        layer.drawImage(QPointF(0, 0), mask);
    }
    painter->drawImage(QPointF(offset), composed);
}
