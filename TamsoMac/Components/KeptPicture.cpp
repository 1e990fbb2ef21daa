#include "TamsoMac/Components/KeptPicture.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

void KeptPicture::paint(QPainter *painter, const QSize &size, const QRegion &region, const Drawing &drawing)
{
    if (size.isEmpty())
        return;
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    if (m_picture.isNull() || m_size != size || m_picture.devicePixelRatio() != ratio) {
        m_picture = QImage(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)),
                           QImage::Format_ARGB32_Premultiplied);
        m_picture.setDevicePixelRatio(ratio);
        m_picture.fill(Qt::transparent);
        m_size = size;
        QPainter picture(&m_picture);
        drawing(&picture);
        ++m_picturesMade;
    }
    // Each rectangle of the region on its own: a plain copy, where a clip of many rectangles would
    // have Qt go over the whole picture.
    const QRegion places = region.intersected(QRect(QPoint(), size));
    painter->save();
    for (const QRect &rect : places) {
        painter->setClipRect(rect);
        painter->drawImage(QPointF(0, 0), m_picture);
    }
    painter->restore();
}
