#include "TamsoMac/Components/GlassShadowEffect.h"

#include <QEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QWidget>

#include <utility>

namespace {

// Room in Qt's picture cache for the kept pictures of a window's cards at twice the pixels; with the
// default, one large card could push the others' pictures out and have them drawn again each frame.
constexpr int kPictureCacheKiB = 32 * 1024;

} // namespace

GlassShadowEffect::GlassShadowEffect(QObject *parent)
    : QGraphicsEffect(parent)
{
    if (QPixmapCache::cacheLimit() < kPictureCacheKiB)
        QPixmapCache::setCacheLimit(kPictureCacheKiB);
    // A hidden widget's picture is of no use and only holds memory (a closed window's cards).
    if (parent)
        parent->installEventFilter(this);
}

void GlassShadowEffect::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    dropPicture();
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
    dropPicture();
    update();
}

void GlassShadowEffect::setOverlay(Overlay overlay)
{
    m_overlay = std::move(overlay);
    dropPicture();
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

bool GlassShadowEffect::keepsPicture() const
{
    return !m_picture.isNull() && !m_sourceProbe.isNull() && !m_sourceProbe.isDetached();
}

bool GlassShadowEffect::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Hide)
        dropPicture();
    return QGraphicsEffect::eventFilter(watched, event);
}

void GlassShadowEffect::dropPicture()
{
    m_picture = QImage();
    m_sourceProbe = QPixmap();
}

bool GlassShadowEffect::pictureIsCurrent(const QRectF &rect, qreal ratio) const
{
    return keepsPicture() && m_pictureRect == rect && m_pictureRatio == ratio && canKeepPicture();
}

bool GlassShadowEffect::canKeepPicture() const
{
    // Qt says that a widget changed only while it is on screen and takes updates; a picture taken
    // at any other time could go stale without a word.
    const auto *widget = qobject_cast<const QWidget *>(parent());
    return widget && widget->isVisible() && widget->updatesEnabled() && widget->window()->backingStore();
}

bool GlassShadowEffect::keepPicture(const QRectF &rect, qreal ratio)
{
    dropPicture();
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (source.isNull())
        return false;
    {
        // The widget with its children as one picture, so the border can go over the children and
        // the corners can be cut with smooth edges (a clip region would leave them jagged).
        QImage composed = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QPainterPath shape = GlassPainting::continuousRoundedRect(rect, m_cornerRadius);
        {
            QPainter layer(&composed);
            layer.setRenderHint(QPainter::Antialiasing);
            layer.translate(-QPointF(offset));
            if (m_overlay)
                m_overlay(&layer, rect);
        }
        if (m_clips) {
            // Keeps only what lies inside the shape; the mask covers every pixel, so the corners
            // outside the shape are cleared too (a fill of the shape alone would leave them).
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
        m_picture = composed;
    }
    m_pictureOffset = offset;
    m_pictureRect = rect;
    m_pictureRatio = ratio;
    if (canKeepPicture())
        m_sourceProbe = source;
    return true;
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
        // Glass drawn straight onto what lies beneath blends with it: a picture of it on nothing
        // would look different, so such a widget is not kept.
        drawSource(painter);
        return;
    }
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    if (!pictureIsCurrent(rect, ratio) && !keepPicture(rect, ratio))
        return;
    painter->drawImage(QPointF(m_pictureOffset), m_picture);
}
