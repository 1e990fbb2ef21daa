#include "TamsoMac/Views/Social/SocialAvatarView.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "TamsoMac/Components/MacAuraAvatarRing.h"
#include "TamsoMac/Helpers/Symbol.h"

class SocialAvatarView::FaceLayer final : public QWidget
{
public:
    explicit FaceLayer(SocialAvatarView *owner)
        : QWidget(owner)
        , m_owner(owner)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintFace(&painter, m_owner->circleRect(), m_owner->face());
    }

private:
    SocialAvatarView *m_owner;
};

SocialAvatarView::SocialAvatarView(std::optional<qint64> streak, qreal avatarSide, qreal ringWidth, qreal frameSide,
                                   QWidget *parent)
    : QWidget(parent)
    , m_ring(new MacAuraAvatarRing(streak, avatarSide, ringWidth, this))
    , m_layer(new FaceLayer(this))
    , m_avatarSide(avatarSide)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The ring reaches ringWidth beyond the avatar on every side; SwiftUI-style frames let it overflow,
    // widgets cannot, so the widget grows to hold it.
    const int side = int(std::ceil(std::max(frameSide, m_ring->outerDiameter())));
    setFixedSize(side, side);
    m_layer->raise();
}

void SocialAvatarView::setFace(const Face &face)
{
    m_face = face;
    m_layer->update();
}

SocialAvatarView::Content SocialAvatarView::content(const Face &face)
{
    if (!face.image.isNull())
        return Content::picture;
    if (!face.initial.isEmpty())
        return Content::initial;
    return Content::symbol;
}

QRectF SocialAvatarView::circleRect() const
{
    const QPointF centre = QRectF(rect()).center();
    return {centre.x() - m_avatarSide / 2, centre.y() - m_avatarSide / 2, m_avatarSide, m_avatarSide};
}

QRectF SocialAvatarView::pictureRect(const QSizeF &imageSize, const QRectF &circle, qreal zoom, qreal drop)
{
    if (imageSize.isEmpty())
        return circle;
    const qreal cover = std::max(circle.width() / imageSize.width(), circle.height() / imageSize.height()) * zoom;
    const QSizeF size = imageSize * cover;
    const QPointF centre = circle.center() + QPointF(0, drop);
    return {centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()};
}

void SocialAvatarView::paintFace(QPainter *painter, const QRectF &circle, const Face &face)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addEllipse(circle);
    switch (content(face)) {
    case Content::picture:
        painter->setClipPath(clip);
        painter->drawImage(pictureRect(face.image.size(), circle, face.zoom, face.drop), face.image);
        painter->setClipping(false);
        break;
    case Content::initial:
        painter->fillPath(clip, face.plate);
        painter->setFont(face.initialFont);
        painter->setPen(face.initialColor);
        painter->drawText(circle, Qt::AlignCenter | Qt::TextSingleLine, face.initial);
        break;
    case Content::symbol: {
        painter->fillPath(clip, face.plate);
        const QRectF box(circle.center() - QPointF(face.symbolSide / 2, face.symbolSide / 2),
                         QSizeF(face.symbolSide, face.symbolSide));
        Symbol::paint(painter, box, face.symbol, face.symbolColor);
        break;
    }
    }
    if (face.rimWidth > 0) {
        const qreal inset = face.rimWidth / 2 - face.rimOutset;
        painter->setPen(QPen(face.rim, face.rimWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(circle.adjusted(inset, inset, -inset, -inset));
    }
    painter->restore();
}

void SocialAvatarView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize ring = m_ring->sizeHint();
    m_ring->setGeometry(QRect(QPoint((width() - ring.width()) / 2, (height() - ring.height()) / 2), ring));
    m_layer->setGeometry(rect());
}
