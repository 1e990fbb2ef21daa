#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "ImageChecks.h"
#include "TamsoMac/Components/KeptPicture.h"
#include "TestEnvironment.h"

namespace {

// A panel's backing as a sheet draws it: a rounded fill and a rim.
void drawPanel(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0.5, 0.5, 199, 99), 18, 18);
    painter->fillPath(shape, QColor::fromRgbF(0.07f, 0.08f, 0.12f));
    painter->setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.10), 1));
    painter->drawPath(shape);
}

QImage canvas(qreal ratio)
{
    QImage image(QSize(200, 100) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(40, 90, 160));
    return image;
}

} // namespace

class KeptPictureTest : public TamsoTest
{
};

TEST_F(KeptPictureTest, RepaintsInSmallPlacesCopyThePictureMadeOnce)
{
    KeptPicture kept;
    int drawings = 0;
    const auto drawing = [&drawings](QPainter *painter) {
        ++drawings;
        drawPanel(painter);
    };
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        QImage direct = canvas(ratio);
        {
            QPainter painter(&direct);
            drawPanel(&painter);
        }
        // Two small places, as an animated part on the panel asks for, and then the whole.
        QImage kept1 = canvas(ratio);
        const QRegion places = QRegion(10, 10, 30, 20) + QRegion(150, 60, 40, 35);
        {
            QPainter painter(&kept1);
            kept.paint(&painter, QSize(200, 100), places, drawing);
        }
        const QImage untouched = canvas(ratio);
        const QRect devicePlace(QPoint(10, 10) * ratio, QSize(30, 20) * ratio);
        EXPECT_LE(largestDifference(kept1, direct, devicePlace), 1) << "the place shows the panel";
        const QRect outside(QPoint(60, 30) * ratio, QSize(60, 30) * ratio);
        EXPECT_EQ(largestDifference(kept1, untouched, outside), 0) << "nothing is drawn outside the places";
        {
            QPainter painter(&kept1);
            kept.paint(&painter, QSize(200, 100), QRegion(0, 0, 200, 100), drawing);
        }
        EXPECT_LE(largestDifference(kept1, direct, kept1.rect()), 1);
    }
    // Once per pixel ratio.
    EXPECT_EQ(drawings, 2);
    EXPECT_EQ(kept.picturesMade(), 2);

    // A new size or new values make it again.
    QImage image = canvas(2.0);
    QPainter painter(&image);
    kept.paint(&painter, QSize(190, 100), QRegion(0, 0, 10, 10), drawing);
    EXPECT_EQ(drawings, 3);
    kept.invalidate();
    kept.paint(&painter, QSize(190, 100), QRegion(0, 0, 10, 10), drawing);
    EXPECT_EQ(drawings, 4);
}
