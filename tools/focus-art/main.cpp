// Draws the pictures that head the session summaries into the resource bundle's Images/ folder:
//   icon_soft_recap.png       a glass drop on still water: a soft session, looked back on calmly
//   icon_hard_complete.png    a closed padlock with a check mark and sparkles: held to the end
//   icon_hard_surrender.png   an open padlock in cool tones: the session let go
// Each is 420 pixels square, twice the 210 points a summary shows it at. Flat vector shapes painted
// with fixed numbers, so the same build writes the same files.
//
//     focus_art <resources folder>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ArtSupport.h"

namespace {

using ArtSupport::mix;
using ArtSupport::withAlpha;
using ArtSupport::writePng;

constexpr int kSide = 420;
// Every picture is drawn in a 512-unit design square.
constexpr double kDesign = 512;

QColor rgb(double r, double g, double b, double a = 1)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

void begin(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kSide / kDesign, kSide / kDesign);
    p.setPen(Qt::NoPen);
}

// A soft white sheen over the upper left of a shape, as light on glass.
void gloss(QPainter &p, const QPainterPath &shape, const QRectF &bounds, double strength)
{
    QRadialGradient sheen(QPointF(bounds.left() + bounds.width() * 0.3, bounds.top() + bounds.height() * 0.22),
                          bounds.width() * 0.55);
    sheen.setColorAt(0, withAlpha(Qt::white, strength));
    sheen.setColorAt(1, withAlpha(Qt::white, 0));
    p.fillPath(shape, sheen);
}

// A lit edge: bright along the top, fading out towards the bottom.
void rim(QPainter &p, const QPainterPath &shape, const QRectF &bounds, double width, double strength)
{
    QLinearGradient edge(0, bounds.top(), 0, bounds.bottom());
    edge.setColorAt(0, withAlpha(Qt::white, strength));
    edge.setColorAt(0.55, withAlpha(Qt::white, strength * 0.2));
    edge.setColorAt(1, withAlpha(Qt::white, strength * 0.5));
    p.save();
    p.setPen(QPen(QBrush(edge), width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    p.restore();
}

// A four-pointed star of light.
void sparkle(QPainter &p, const QPointF &c, double size, double alpha)
{
    QPainterPath star;
    const double w = size * 0.22;
    star.moveTo(c.x(), c.y() - size);
    star.quadTo(c.x() + w * 0.35, c.y() - w * 0.35, c.x() + size, c.y());
    star.quadTo(c.x() + w * 0.35, c.y() + w * 0.35, c.x(), c.y() + size);
    star.quadTo(c.x() - w * 0.35, c.y() + w * 0.35, c.x() - size, c.y());
    star.quadTo(c.x() - w * 0.35, c.y() - w * 0.35, c.x(), c.y() - size);
    star.closeSubpath();
    QRadialGradient light(c, size);
    light.setColorAt(0, withAlpha(Qt::white, alpha));
    light.setColorAt(1, withAlpha(rgb(1, 0.95, 0.85), alpha * 0.6));
    p.fillPath(star, light);
}

// ---- the soft recap --------------------------------------------------------------------------------

QImage drawSoftRecap()
{
    QImage image = ArtSupport::canvas(kSide, kSide);
    QPainter p(&image);
    begin(p);
    const QPointF c(256, 256);
    const QColor teal = rgb(0.3, 0.85, 0.9);
    const QColor deep = rgb(0.05, 0.3, 0.45);

    // The orb of still water.
    const QRectF orb(c.x() - 196, c.y() - 196, 392, 392);
    QPainterPath orbPath;
    orbPath.addEllipse(orb);
    QLinearGradient water(orb.topLeft(), orb.bottomRight());
    water.setColorAt(0, mix(teal, Qt::white, 0.25));
    water.setColorAt(0.55, mix(teal, deep, 0.45));
    water.setColorAt(1, deep);
    p.fillPath(orbPath, water);

    // Ripples spreading from the drop, fainter as they go.
    const double radii[] = {70, 118, 164};
    const double alphas[] = {0.55, 0.35, 0.2};
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(withAlpha(Qt::white, alphas[i]), 7 - i * 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(c.x(), c.y() + 34), radii[i], radii[i] * 0.42);
    }
    p.setPen(Qt::NoPen);

    // The drop, just landed.
    QPainterPath drop;
    const double top = c.y() - 118;
    const double bottom = c.y() + 40;
    drop.moveTo(c.x(), top);
    drop.cubicTo(c.x() + 14, top + 52, c.x() + 62, bottom - 70, c.x() + 62, bottom - 34);
    drop.cubicTo(c.x() + 62, bottom - 4, c.x() + 34, bottom, c.x(), bottom);
    drop.cubicTo(c.x() - 34, bottom, c.x() - 62, bottom - 4, c.x() - 62, bottom - 34);
    drop.cubicTo(c.x() - 62, bottom - 70, c.x() - 14, top + 52, c.x(), top);
    drop.closeSubpath();
    QLinearGradient dropLight(0, top, 0, bottom);
    dropLight.setColorAt(0, Qt::white);
    dropLight.setColorAt(1, mix(teal, Qt::white, 0.55));
    p.fillPath(drop, dropLight);
    QPainterPath glint;
    glint.addEllipse(QRectF(c.x() - 36, bottom - 62, 18, 30));
    p.fillPath(glint, withAlpha(Qt::white, 0.9));

    gloss(p, orbPath, orb, 0.35);
    rim(p, orbPath, orb, 5, 0.6);
    return image;
}

// ---- the padlocks ----------------------------------------------------------------------------------

struct LockColours
{
    QColor bodyTop;
    QColor bodyBottom;
    QColor shackleLight;
    QColor shackleShade;
};

QRectF lockBody()
{
    return QRectF(256 - 150, 226, 300, 226);
}

void drawShackle(QPainter &p, const LockColours &colours, double lift, bool open)
{
    // A thick bow whose legs run into the body. Lifted and open, its left leg has left the body.
    const double inner = 86;
    const double shoulder = 206 - lift;
    const double leftEnd = open ? shoulder + 30 : 266;
    QPainterPath bow;
    bow.moveTo(256 - inner, leftEnd);
    bow.lineTo(256 - inner, shoulder);
    bow.arcTo(QRectF(256 - inner, shoulder - inner, 2 * inner, 2 * inner), 180, -180);
    bow.lineTo(256 + inner, 266);
    QLinearGradient metal(256 - inner - 30, 0, 256 + inner + 30, 0);
    metal.setColorAt(0, colours.shackleShade);
    metal.setColorAt(0.35, colours.shackleLight);
    metal.setColorAt(1, colours.shackleShade);
    p.save();
    p.setPen(QPen(QBrush(metal), 40, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bow);
    // The light running along the bow.
    p.setPen(QPen(withAlpha(Qt::white, 0.45), 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath line;
    line.moveTo(256 - inner - 8, std::min(leftEnd, shoulder + 30));
    line.lineTo(256 - inner - 8, shoulder);
    line.arcTo(QRectF(256 - inner - 8, shoulder - inner - 8, 2 * inner, 2 * inner), 180, -70);
    p.drawPath(line);
    p.restore();
}

QPainterPath drawBody(QPainter &p, const LockColours &colours)
{
    const QRectF body = lockBody();
    QPainterPath shape;
    shape.addRoundedRect(body, 54, 54);
    QLinearGradient fill(body.topLeft(), body.bottomRight());
    fill.setColorAt(0, colours.bodyTop);
    fill.setColorAt(1, colours.bodyBottom);
    p.fillPath(shape, fill);
    gloss(p, shape, body, 0.4);
    rim(p, shape, body, 5, 0.55);
    return shape;
}

QImage drawHardComplete()
{
    QImage image = ArtSupport::canvas(kSide, kSide);
    QPainter p(&image);
    begin(p);
    const LockColours warm {rgb(1.0, 0.95, 0.84), rgb(0.86, 0.68, 0.44), rgb(1, 1, 1), rgb(0.72, 0.7, 0.68)};
    drawShackle(p, warm, 0, false);
    drawBody(p, warm);

    // The check mark, pressed into the body.
    const QRectF body = lockBody();
    QPainterPath check;
    check.moveTo(body.center().x() - 62, body.center().y() + 4);
    check.lineTo(body.center().x() - 16, body.center().y() + 48);
    check.lineTo(body.center().x() + 68, body.center().y() - 44);
    p.setPen(QPen(rgb(0.16, 0.19, 0.29, 0.9), 30, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(check);
    p.setPen(Qt::NoPen);

    sparkle(p, QPointF(404, 120), 34, 0.95);
    sparkle(p, QPointF(446, 200), 18, 0.8);
    sparkle(p, QPointF(92, 150), 22, 0.75);
    return image;
}

QImage drawHardSurrender()
{
    QImage image = ArtSupport::canvas(kSide, kSide);
    QPainter p(&image);
    begin(p);
    const LockColours cool {rgb(0.84, 0.86, 0.95), rgb(0.46, 0.5, 0.66), rgb(0.95, 0.96, 1.0), rgb(0.55, 0.58, 0.7)};
    // Lifted out of the body, its left leg free.
    drawShackle(p, cool, 46, true);
    drawBody(p, cool);

    // The keyhole, now with nothing to hold.
    const QRectF body = lockBody();
    const QPointF k(body.center().x(), body.center().y() - 14);
    QPainterPath hole;
    hole.addEllipse(k, 26, 26);
    QPainterPath slot;
    slot.moveTo(k.x() - 13, k.y() + 10);
    slot.lineTo(k.x() - 20, k.y() + 72);
    slot.quadTo(k.x(), k.y() + 80, k.x() + 20, k.y() + 72);
    slot.lineTo(k.x() + 13, k.y() + 10);
    slot.closeSubpath();
    p.fillPath(hole.united(slot), rgb(0.16, 0.19, 0.29, 0.85));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources folder>\n", argv[0]);
        return 2;
    }
    const std::optional<QDir> images = ArtSupport::imagesFolder(argv[1]);
    if (!images)
        return 1;
    const auto image = [&images](const QString &name) { return images->filePath(name); };
    bool ok = writePng(drawSoftRecap(), image(QStringLiteral("icon_soft_recap.png")));
    ok = writePng(drawHardComplete(), image(QStringLiteral("icon_hard_complete.png"))) && ok;
    ok = writePng(drawHardSurrender(), image(QStringLiteral("icon_hard_surrender.png"))) && ok;
    return ok ? 0 : 1;
}
