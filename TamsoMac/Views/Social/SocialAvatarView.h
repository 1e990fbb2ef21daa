#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

class MacAuraAvatarRing;

// A round avatar of a person inside the living aura ring of their streak: a picture, else a letter,
// else a symbol, each over an optional plate, with an optional rim drawn over the edge. The social
// pages show friends, rivals and ranks with it, each at its own sizes. It takes no clicks.
class SocialAvatarView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SocialAvatarView)

public:
    enum class Content { picture, initial, symbol };

    struct Face
    {
        // Wins over the letter when not null. It covers the circle (cropped, never distorted), is
        // enlarged about its centre by zoom and moved down by drop points, and is clipped to the circle.
        QImage image;
        qreal zoom = 1.0;
        qreal drop = 0;
        // Shown when there is no picture and it is not empty; drawn as written.
        QString initial;
        QFont initialFont;
        QColor initialColor = Qt::white;
        QString symbol = QStringLiteral("person.fill");
        qreal symbolSide = 16;
        QColor symbolColor = Qt::white;
        // The circle under a letter or a symbol; transparent for none.
        QColor plate = Qt::transparent;
        // A stroke inside a circle rimOutset points wider than the avatar; none when rimWidth is 0.
        qreal rimWidth = 0;
        qreal rimOutset = 0;
        QBrush rim;
    };

    // The widget is frameSide square, or as large as the ring when that is larger, with the avatar
    // circle in its centre.
    SocialAvatarView(std::optional<qint64> streak, qreal avatarSide, qreal ringWidth, qreal frameSide,
                     QWidget *parent = nullptr);

    const Face &face() const { return m_face; }
    void setFace(const Face &face);
    Content content() const { return content(m_face); }
    static Content content(const Face &face);
    MacAuraAvatarRing *ring() const { return m_ring; }
    qreal avatarSide() const { return m_avatarSide; }
    // The avatar's circle in the widget.
    QRectF circleRect() const;

    // Where a picture of imageSize lands for a circle: scaled to cover it, then enlarged and moved.
    static QRectF pictureRect(const QSizeF &imageSize, const QRectF &circle, qreal zoom, qreal drop);
    // Paints a face into a circle (the ring aside), for widgets that draw avatars themselves.
    static void paintFace(QPainter *painter, const QRectF &circle, const Face &face);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class FaceLayer;

    MacAuraAvatarRing *m_ring;
    FaceLayer *m_layer;
    qreal m_avatarSide;
    Face m_face;
};
