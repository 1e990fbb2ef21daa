#pragma once

#include <QImage>
#include <QRegion>

#include <functional>

class QPainter;

// The look of a widget that changes only with its size and a few values (a panel's backing and rim),
// drawn once into a picture and copied from it wherever a repaint asks. A panel repainted only in
// small places (an animated part on it, or what moves beneath it) would otherwise have every path of
// its backing filled again for each of those places.
class KeptPicture
{
public:
    using Drawing = std::function<void(QPainter *painter)>;

    // Draws the picture of a widget of that size within region (in the widget's coordinates), made
    // again when the size or the painter's pixel ratio changed or after invalidate().
    void paint(QPainter *painter, const QSize &size, const QRegion &region, const Drawing &drawing);
    // The values the drawing depends on changed.
    void invalidate() { m_picture = QImage(); }

    // How many times the picture has been made.
    int picturesMade() const { return m_picturesMade; }

private:
    QImage m_picture;
    QSize m_size;
    int m_picturesMade = 0;
};
