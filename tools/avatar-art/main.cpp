// Draws the avatar artwork of the resource bundle: one 2 x 2 sheet per character in AvatarPresets/
// (top left beaming, top right content, bottom left glum, bottom right crying) and the neutral bust
// in Images/ that screens show when there is no avatar. Everything is flat vector shapes painted
// with fixed numbers, so the same build writes the same files.
//
//     avatar_art <resources folder> [cell size in pixels, default 256]

#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "ArtSupport.h"

namespace {

using ArtSupport::writePng;

enum class Mood { BigJoy, MildHappy, MildSad, DeepSad };
enum class Hair { Short, Long, Bun, Afro, Spiky, Bob, Beanie, Ponytail, Curls };
enum class Top { Tee, Hoodie, Collar, Stripes };

struct Character
{
    const char *id;
    QColor skin;
    QColor hair;
    Hair hairStyle;
    QColor shirt;
    Top top;
    QColor accent;
    bool glasses = false;
    bool headphones = false;
    bool earrings = false;
    bool freckles = false;
    bool flower = false;
    bool bow = false;
};

// The logical canvas of one cell is 256 x 256; the head's centre sits here before the mood moves it.
constexpr double kCell = 256.0;
constexpr double kHeadX = 128.0;
constexpr double kHeadY = 106.0;
constexpr double kHeadRx = 58.0;
constexpr double kHeadRy = 62.0;

const QColor kInk(0x2b, 0x22, 0x2e);
const QColor kMouth(0x6b, 0x1f, 0x2e);
const QColor kTongue(0xf0, 0x7c, 0x8a);
const QColor kTear(0x7c, 0xc4, 0xf4, 220);
const QColor kBlush(0xff, 0x7a, 0x8a);

QColor shade(const QColor &c, double factor)
{
    return QColor::fromRgbF(static_cast<float>(std::clamp(c.redF() * factor, 0.0, 1.0)),
                            static_cast<float>(std::clamp(c.greenF() * factor, 0.0, 1.0)),
                            static_cast<float>(std::clamp(c.blueF() * factor, 0.0, 1.0)), c.alphaF());
}

QColor withAlpha(const QColor &c, int alpha)
{
    QColor result = c;
    result.setAlpha(alpha);
    return result;
}

QPen roundPen(const QColor &color, double width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void fill(QPainter &p, const QPainterPath &path, const QColor &color)
{
    p.fillPath(path, color);
}

QPainterPath ellipse(double cx, double cy, double rx, double ry)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), rx, ry);
    return path;
}

// Where the mood puts the head: a beaming face lifts a little, a crying one hangs low.
QPointF headCentre(Mood mood)
{
    switch (mood) {
    case Mood::BigJoy:
        return {kHeadX, kHeadY - 3};
    case Mood::MildHappy:
        return {kHeadX, kHeadY};
    case Mood::MildSad:
        return {kHeadX, kHeadY + 3};
    case Mood::DeepSad:
        return {kHeadX, kHeadY + 7};
    }
    return {kHeadX, kHeadY};
}

// ---- body ----------------------------------------------------------------------------------------

QPainterPath torso(Mood mood)
{
    // Slumped shoulders when sad, squared when happy.
    const double drop = mood == Mood::DeepSad ? 8 : mood == Mood::MildSad ? 4 : 0;
    QPainterPath path;
    path.moveTo(34, kCell);
    path.cubicTo(34, 218 + drop, 60, 194 + drop, 98, 188 + drop);
    path.lineTo(158, 188 + drop);
    path.cubicTo(196, 194 + drop, 222, 218 + drop, 222, kCell);
    path.closeSubpath();
    return path;
}

void drawBody(QPainter &p, const Character &c, Mood mood, QPointF head)
{
    const QPainterPath body = torso(mood);
    const double drop = mood == Mood::DeepSad ? 8 : mood == Mood::MildSad ? 4 : 0;

    if (c.top == Top::Hoodie) {
        // The hood lies behind the neck as a soft collar.
        QPainterPath hood;
        hood.addRoundedRect(QRectF(76, 170 + drop, 104, 40), 20, 20);
        fill(p, hood, shade(c.shirt, 0.78));
    }

    // Neck, in shadow under the chin.
    QPainterPath neck;
    neck.addRoundedRect(QRectF(108, head.y() + 40, 40, 196 + drop - head.y() - 40), 12, 12);
    fill(p, neck, shade(c.skin, 0.86));

    fill(p, body, c.shirt);
    p.save();
    p.setClipPath(body);
    if (c.top == Top::Stripes) {
        for (double y = 200 + drop; y < kCell; y += 18)
            p.fillRect(QRectF(0, y, kCell, 8), c.accent);
    }
    // A soft fold line under each arm.
    p.setPen(roundPen(shade(c.shirt, 0.85), 3));
    p.drawLine(QPointF(70, 236 + drop / 2), QPointF(72, kCell));
    p.drawLine(QPointF(186, 236 + drop / 2), QPointF(184, kCell));
    p.restore();

    // Neckline.
    QPainterPath neckline;
    neckline.moveTo(106, 188 + drop);
    neckline.quadTo(128, 214 + drop, 150, 188 + drop);
    neckline.closeSubpath();
    fill(p, neckline, shade(c.skin, 0.86));

    switch (c.top) {
    case Top::Collar: {
        QPainterPath left;
        left.moveTo(128, 208 + drop);
        left.lineTo(100, 186 + drop);
        left.lineTo(94, 206 + drop);
        left.closeSubpath();
        QPainterPath right = QTransform::fromTranslate(256, 0).scale(-1, 1).map(left);
        fill(p, left, QColor(0xfa, 0xf7, 0xf0));
        fill(p, right, QColor(0xfa, 0xf7, 0xf0));
        p.setPen(roundPen(shade(c.shirt, 0.7), 2));
        p.drawPath(left);
        p.drawPath(right);
        break;
    }
    case Top::Hoodie:
        p.setPen(roundPen(c.accent, 3.5));
        p.drawLine(QPointF(116, 204 + drop), QPointF(113, 232 + drop));
        p.drawLine(QPointF(140, 204 + drop), QPointF(143, 232 + drop));
        p.setPen(Qt::NoPen);
        p.setBrush(c.accent);
        p.drawEllipse(QPointF(113, 234 + drop), 3.5, 3.5);
        p.drawEllipse(QPointF(143, 234 + drop), 3.5, 3.5);
        break;
    case Top::Tee:
    case Top::Stripes: {
        p.setPen(roundPen(shade(c.shirt, 0.8), 3));
        p.setBrush(Qt::NoBrush);
        QPainterPath rim;
        rim.moveTo(104, 188 + drop);
        rim.quadTo(128, 218 + drop, 152, 188 + drop);
        p.drawPath(rim);
        break;
    }
    }
}

// ---- hair ------------------------------------------------------------------------------------------

// Hair behind the head (long hair, buns, tails, the volume of curls).
void drawBackHair(QPainter &p, const Character &c, QPointF h)
{
    const double x = h.x();
    const double y = h.y();
    switch (c.hairStyle) {
    case Hair::Long: {
        QPainterPath back;
        back.moveTo(x - 66, y - 20);
        back.cubicTo(x - 72, y - 90, x + 72, y - 90, x + 66, y - 20);
        back.cubicTo(x + 74, y + 30, x + 80, y + 70, x + 70, y + 92);
        back.quadTo(x, y + 104, x - 70, y + 92);
        back.cubicTo(x - 80, y + 70, x - 74, y + 30, x - 66, y - 20);
        fill(p, back, shade(c.hair, 0.82));
        break;
    }
    case Hair::Bun:
        fill(p, ellipse(x, y - kHeadRy - 14, 27, 25), c.hair);
        fill(p, ellipse(x - 8, y - kHeadRy - 20, 9, 7), shade(c.hair, 1.25));
        break;
    case Hair::Afro:
        for (int i = 0; i <= 12; ++i) {
            const double a = std::numbers::pi * (0.95 + i * 1.1 / 12.0);
            fill(p, ellipse(x + std::cos(a) * 64, y - 10 + std::sin(a) * 62, 28, 28), c.hair);
        }
        fill(p, ellipse(x, y - 30, 78, 58), c.hair);
        break;
    case Hair::Curls:
        for (int i = 0; i <= 9; ++i) {
            const double a = std::numbers::pi * (0.92 + i * 1.16 / 9.0);
            fill(p, ellipse(x + std::cos(a) * 58, y - 6 + std::sin(a) * 60, 19, 19), c.hair);
        }
        break;
    case Hair::Bob: {
        QPainterPath bob;
        bob.moveTo(x - 70, y + 38);
        bob.lineTo(x - 72, y - 20);
        bob.cubicTo(x - 74, y - 92, x + 74, y - 92, x + 72, y - 20);
        bob.lineTo(x + 70, y + 38);
        bob.quadTo(x + 60, y + 46, x + 44, y + 42);
        bob.lineTo(x - 44, y + 42);
        bob.quadTo(x - 60, y + 46, x - 70, y + 38);
        fill(p, bob, shade(c.hair, 0.85));
        break;
    }
    case Hair::Ponytail: {
        QPainterPath tail;
        tail.moveTo(x + 30, y - 58);
        tail.cubicTo(x + 100, y - 80, x + 104, y + 10, x + 82, y + 58);
        tail.cubicTo(x + 90, y + 10, x + 74, y - 26, x + 42, y - 30);
        tail.closeSubpath();
        fill(p, tail, shade(c.hair, 0.88));
        break;
    }
    case Hair::Short:
    case Hair::Spiky:
    case Hair::Beanie:
        break;
    }
}

// The top of the hair over the head: the cap and the fringe.
void drawFrontHair(QPainter &p, const Character &c, QPointF h)
{
    const double x = h.x();
    const double y = h.y();
    QPainterPath hair;
    // Curls, spikes and locks overlap the cap; none of them may punch a hole in it.
    hair.setFillRule(Qt::WindingFill);
    switch (c.hairStyle) {
    case Hair::Short:
        hair.moveTo(x - 60, y + 2);
        hair.cubicTo(x - 70, y - 92, x + 70, y - 92, x + 60, y + 2);
        hair.lineTo(x + 55, y - 18);
        hair.quadTo(x + 30, y - 40, x + 2, y - 30);
        hair.quadTo(x - 26, y - 22, x - 44, y - 38);
        hair.quadTo(x - 50, y - 18, x - 60, y + 2);
        break;
    case Hair::Spiky: {
        hair.moveTo(x - 60, y - 2);
        hair.cubicTo(x - 72, y - 70, x - 30, y - 92, x + 6, y - 86);
        hair.cubicTo(x + 56, y - 84, x + 72, y - 50, x + 60, y - 2);
        // A zig-zag fringe.
        const double points[][2] = {{52, -26}, {40, -30}, {34, -16}, {18, -34}, {8, -20},
                                    {-8, -38}, {-18, -22}, {-34, -36}, {-40, -20}, {-54, -28}};
        for (const auto &pt : points)
            hair.lineTo(x + pt[0], y + pt[1]);
        hair.closeSubpath();
        // Spikes on the crown.
        const double spikes[][6] = {{-40, -66, -52, -96, -18, -78}, {-14, -80, -10, -112, 12, -84},
                                    {14, -82, 36, -106, 38, -74}, {36, -70, 64, -84, 52, -50}};
        for (const auto &s : spikes) {
            QPainterPath spike;
            spike.moveTo(x + s[0], y + s[1]);
            spike.lineTo(x + s[2], y + s[3]);
            spike.lineTo(x + s[4], y + s[5]);
            spike.closeSubpath();
            hair.addPath(spike);
        }
        break;
    }
    case Hair::Long:
        hair.moveTo(x - 62, y + 40);
        hair.cubicTo(x - 78, y - 106, x + 78, y - 106, x + 62, y + 40);
        hair.quadTo(x + 56, y - 2, x + 40, y - 20);
        hair.quadTo(x + 20, y - 32, x + 6, y - 40);
        hair.quadTo(x - 18, y - 18, x - 46, y - 12);
        hair.quadTo(x - 56, y + 8, x - 62, y + 40);
        break;
    case Hair::Bun:
    case Hair::Ponytail:
        // Hair pulled back: a smooth cap with a gently curved hairline.
        hair.moveTo(x - 59, y - 6);
        hair.cubicTo(x - 66, y - 90, x + 66, y - 90, x + 59, y - 6);
        hair.quadTo(x + 48, y - 32, x + 10, y - 40);
        hair.quadTo(x - 40, y - 42, x - 59, y - 6);
        if (c.hairStyle == Hair::Ponytail) {
            // A side-swept lock across the forehead.
            QPainterPath lock;
            lock.moveTo(x - 52, y - 30);
            lock.quadTo(x - 30, y - 70, x + 30, y - 52);
            lock.quadTo(x - 6, y - 44, x - 44, y - 8);
            lock.closeSubpath();
            hair.addPath(lock);
        }
        break;
    case Hair::Bob:
        hair.moveTo(x - 62, y + 8);
        hair.cubicTo(x - 72, y - 92, x + 72, y - 92, x + 62, y + 8);
        hair.lineTo(x + 54, y - 22);
        hair.quadTo(x, y - 28, x - 54, y - 22);
        hair.closeSubpath();
        break;
    case Hair::Afro:
        hair.moveTo(x - 58, y - 4);
        hair.cubicTo(x - 66, y - 90, x + 66, y - 90, x + 58, y - 4);
        hair.quadTo(x + 40, y - 36, x, y - 38);
        hair.quadTo(x - 40, y - 36, x - 58, y - 4);
        break;
    case Hair::Curls: {
        hair.moveTo(x - 58, y);
        hair.cubicTo(x - 66, y - 92, x + 66, y - 92, x + 58, y);
        hair.quadTo(x + 44, y - 30, x, y - 34);
        hair.quadTo(x - 44, y - 30, x - 58, y);
        // Little curls along the hairline.
        for (int i = 0; i < 7; ++i)
            hair.addEllipse(QPointF(x - 45 + i * 15, y - 34 + std::abs(i - 3) * 4.0), 10, 10);
        break;
    }
    case Hair::Beanie: {
        // Locks peeking out under the hat.
        QPainterPath locks;
        locks.moveTo(x - 60, y + 10);
        locks.quadTo(x - 66, y - 30, x - 40, y - 36);
        locks.lineTo(x + 40, y - 36);
        locks.quadTo(x + 66, y - 30, x + 60, y + 10);
        locks.quadTo(x + 52, y - 16, x + 30, y - 22);
        locks.quadTo(x + 8, y - 14, x - 10, y - 24);
        locks.quadTo(x - 40, y - 12, x - 60, y + 10);
        fill(p, locks, c.hair);
        // The hat: a dome, a ribbed brim and a pompom.
        QPainterPath dome;
        dome.moveTo(x - 64, y - 36);
        dome.cubicTo(x - 70, y - 116, x + 70, y - 116, x + 64, y - 36);
        dome.closeSubpath();
        fill(p, dome, c.accent);
        fill(p, ellipse(x, y - 100, 16, 15), QColor(0xfb, 0xf8, 0xf2));
        QPainterPath brim;
        brim.addRoundedRect(QRectF(x - 68, y - 52, 136, 26), 12, 12);
        fill(p, brim, shade(c.accent, 0.82));
        p.save();
        p.setClipPath(brim);
        p.setPen(roundPen(shade(c.accent, 0.68), 3));
        for (double rx = x - 62; rx <= x + 62; rx += 10)
            p.drawLine(QPointF(rx, y - 52), QPointF(rx, y - 26));
        p.restore();
        return;
    }
    }
    fill(p, hair, c.hair);
    // A gloss streak, so the hair is not one flat blot.
    p.save();
    p.setClipPath(hair);
    p.setPen(roundPen(withAlpha(shade(c.hair, 1.5), 60), 4));
    QPainterPath gloss;
    gloss.moveTo(x - 40, y - 56);
    gloss.quadTo(x - 28, y - 66, x - 12, y - 70);
    p.drawPath(gloss);
    p.restore();
}

// ---- face --------------------------------------------------------------------------------------------

void drawEyes(QPainter &p, Mood mood, QPointF h, const QColor &skin)
{
    for (int side : {-1, 1}) {
        const double ex = h.x() + side * 24;
        const double ey = h.y() + 10;
        switch (mood) {
        case Mood::BigJoy: {
            // Eyes squeezed shut with joy: two arches.
            QPainterPath arch;
            arch.moveTo(ex - 11, ey + 4);
            arch.quadTo(ex, ey - 12, ex + 11, ey + 4);
            p.setPen(roundPen(kInk, 5));
            p.setBrush(Qt::NoBrush);
            p.drawPath(arch);
            break;
        }
        case Mood::MildHappy:
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            p.drawEllipse(QPointF(ex, ey), 7.5, 9.5);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(ex + 2.5, ey - 3.5), 2.8, 2.8);
            break;
        case Mood::MildSad: {
            // Heavy lids over eyes that look down.
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            p.drawEllipse(QPointF(ex, ey + 1), 7.5, 9);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(ex + 2, ey + 4), 2.4, 2.4);
            QPainterPath lid;
            lid.moveTo(ex - 11, ey - 10);
            lid.lineTo(ex + 11, ey - 10);
            // Outer corners low, so the look droops instead of glaring.
            lid.lineTo(ex + 11, ey - 1 + side * 2);
            lid.lineTo(ex - 11, ey - 1 - side * 2);
            lid.closeSubpath();
            fill(p, lid, skin);
            p.setPen(roundPen(kInk, 3));
            p.drawLine(QPointF(ex - 9, ey - 1 - side * 2), QPointF(ex + 9, ey - 1 + side * 2));
            break;
        }
        case Mood::DeepSad: {
            // Shut tight, the outer corners pulled down.
            QPainterPath shut;
            shut.moveTo(ex - 11, ey - 1 - side * 3);
            shut.quadTo(ex, ey + 7, ex + 11, ey - 1 + side * 3);
            p.setPen(roundPen(kInk, 4.5));
            p.setBrush(Qt::NoBrush);
            p.drawPath(shut);
            break;
        }
        }
    }
}

void drawBrows(QPainter &p, Mood mood, QPointF h, const QColor &hair)
{
    p.setPen(roundPen(shade(hair, 0.72), 4.5));
    p.setBrush(Qt::NoBrush);
    for (int side : {-1, 1}) {
        const double ex = h.x() + side * 24;
        const double by = h.y() - 8;
        QPainterPath brow;
        switch (mood) {
        case Mood::BigJoy:
            brow.moveTo(ex - 10, by - 4);
            brow.quadTo(ex, by - 14, ex + 10, by - 4);
            break;
        case Mood::MildHappy:
            brow.moveTo(ex - 10, by);
            brow.quadTo(ex, by - 7, ex + 10, by);
            break;
        case Mood::MildSad:
            // Inner ends raised.
            brow.moveTo(ex + side * 10, by + 2);
            brow.quadTo(ex, by - 3, ex - side * 9, by - 7);
            break;
        case Mood::DeepSad:
            brow.moveTo(ex + side * 10, by + 4);
            brow.quadTo(ex + side * 2, by - 2, ex - side * 9, by - 12);
            break;
        }
        p.drawPath(brow);
    }
}

void drawMouth(QPainter &p, Mood mood, QPointF h)
{
    const double x = h.x();
    const double my = h.y() + 36;
    switch (mood) {
    case Mood::BigJoy: {
        QPainterPath mouth;
        mouth.moveTo(x - 26, my - 6);
        mouth.quadTo(x, my - 2, x + 26, my - 6);
        mouth.cubicTo(x + 24, my + 24, x - 24, my + 24, x - 26, my - 6);
        fill(p, mouth, kMouth);
        p.save();
        p.setClipPath(mouth);
        fill(p, ellipse(x, my + 20, 16, 10), kTongue);
        p.fillRect(QRectF(x - 30, my - 10, 60, 9), Qt::white);
        p.restore();
        break;
    }
    case Mood::MildHappy: {
        QPainterPath smile;
        smile.moveTo(x - 16, my - 4);
        smile.quadTo(x, my + 10, x + 16, my - 4);
        p.setPen(roundPen(kInk, 4.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(smile);
        break;
    }
    case Mood::MildSad: {
        QPainterPath frown;
        frown.moveTo(x - 13, my + 6);
        frown.quadTo(x, my - 4, x + 13, my + 6);
        p.setPen(roundPen(kInk, 4.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(frown);
        break;
    }
    case Mood::DeepSad: {
        // A wide-open wail.
        QPainterPath wail;
        wail.moveTo(x - 22, my + 16);
        wail.cubicTo(x - 22, my - 14, x + 22, my - 14, x + 22, my + 16);
        wail.quadTo(x, my + 10, x - 22, my + 16);
        fill(p, wail, kMouth);
        p.save();
        p.setClipPath(wail);
        fill(p, ellipse(x, my + 16, 12, 7), kTongue);
        p.restore();
        break;
    }
    }
}

void drawTears(QPainter &p, QPointF h)
{
    for (int side : {-1, 1}) {
        const double ex = h.x() + side * 24;
        const double ey = h.y() + 14;
        // A stream from the shut eye down the cheek.
        QPainterPath stream;
        stream.moveTo(ex - 5, ey);
        stream.cubicTo(ex - 7, ey + 20, ex - 4 + side * 3, ey + 36, ex - 5 + side * 6, ey + 46);
        stream.quadTo(ex + side * 6, ey + 52, ex + 5 + side * 6, ey + 46);
        stream.cubicTo(ex + 6 + side * 3, ey + 34, ex + 7, ey + 20, ex + 5, ey);
        stream.closeSubpath();
        fill(p, stream, kTear);
        p.setPen(roundPen(QColor(255, 255, 255, 170), 2));
        p.drawLine(QPointF(ex - 1, ey + 8), QPointF(ex - 1 + side, ey + 22));
        // A drop flying off.
        QPainterPath drop;
        const double dx = ex + side * 22;
        const double dy = ey - 4;
        drop.moveTo(dx, dy - 9);
        drop.quadTo(dx + 6, dy, dx, dy + 4);
        drop.quadTo(dx - 6, dy, dx, dy - 9);
        fill(p, drop, kTear);
    }
}

void drawGloom(QPainter &p, QPointF h)
{
    // Lines of gloom over the forehead.
    p.setPen(roundPen(QColor(0x5b, 0x6c, 0xa8, 120), 3));
    for (int i = -2; i <= 2; ++i) {
        const double x = h.x() + i * 9;
        p.drawLine(QPointF(x, h.y() - 34 + std::abs(i) * 3), QPointF(x, h.y() - 22));
    }
}

void drawSparkles(QPainter &p, QPointF h)
{
    const QColor gold(0xff, 0xd1, 0x4a);
    const double spots[][3] = {{-84, -52, 9}, {86, -62, 11}, {92, -20, 6}, {-90, -12, 6}};
    for (const auto &s : spots) {
        const double cx = h.x() + s[0];
        const double cy = h.y() + s[1];
        const double r = s[2];
        QPainterPath star;
        star.moveTo(cx, cy - r);
        star.quadTo(cx, cy, cx + r, cy);
        star.quadTo(cx, cy, cx, cy + r);
        star.quadTo(cx, cy, cx - r, cy);
        star.quadTo(cx, cy, cx, cy - r);
        fill(p, star, gold);
    }
}

void drawHead(QPainter &p, const Character &c, Mood mood)
{
    const QPointF h = headCentre(mood);
    // Ears, then the face.
    for (int side : {-1, 1}) {
        fill(p, ellipse(h.x() + side * kHeadRx, h.y() + 12, 11, 14), shade(c.skin, 0.92));
        fill(p, ellipse(h.x() + side * (kHeadRx + 1), h.y() + 12, 5, 7), shade(c.skin, 0.8));
    }
    fill(p, ellipse(h.x(), h.y(), kHeadRx, kHeadRy), c.skin);

    if (c.earrings) {
        for (int side : {-1, 1}) {
            p.setPen(roundPen(c.accent, 3));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(h.x() + side * (kHeadRx + 1), h.y() + 33), 5.5, 5.5);
        }
    }

    // Cheeks: rosy when happy, pale when sad.
    const int blush = mood == Mood::BigJoy ? 120 : mood == Mood::MildHappy ? 70 : 0;
    if (blush > 0) {
        for (int side : {-1, 1})
            fill(p, ellipse(h.x() + side * 38, h.y() + 28, 11, 7), withAlpha(kBlush, blush));
    }
    if (c.freckles) {
        p.setPen(Qt::NoPen);
        p.setBrush(shade(c.skin, 0.72));
        for (int side : {-1, 1}) {
            const double fx = h.x() + side * 36;
            p.drawEllipse(QPointF(fx - 5, h.y() + 22), 1.8, 1.8);
            p.drawEllipse(QPointF(fx + 3, h.y() + 20), 1.8, 1.8);
            p.drawEllipse(QPointF(fx - 1, h.y() + 27), 1.8, 1.8);
        }
    }

    // Nose.
    QPainterPath nose;
    nose.moveTo(h.x() - 4, h.y() + 22);
    nose.quadTo(h.x(), h.y() + 26, h.x() + 4, h.y() + 22);
    p.setPen(roundPen(shade(c.skin, 0.75), 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(nose);

    drawEyes(p, mood, h, c.skin);
    drawBrows(p, mood, h, c.hair);
    drawMouth(p, mood, h);
    if (mood == Mood::DeepSad) {
        drawTears(p, h);
        drawGloom(p, h);
    }

    if (c.glasses) {
        p.setPen(roundPen(kInk, 3.5));
        p.setBrush(QColor(255, 255, 255, 40));
        for (int side : {-1, 1})
            p.drawEllipse(QPointF(h.x() + side * 24, h.y() + 10), 17, 15);
        QPainterPath bridge;
        bridge.moveTo(h.x() - 7, h.y() + 8);
        bridge.quadTo(h.x(), h.y() + 3, h.x() + 7, h.y() + 8);
        p.setBrush(Qt::NoBrush);
        p.drawPath(bridge);
        p.drawLine(QPointF(h.x() - 41, h.y() + 8), QPointF(h.x() - kHeadRx + 1, h.y() + 4));
        p.drawLine(QPointF(h.x() + 41, h.y() + 8), QPointF(h.x() + kHeadRx - 1, h.y() + 4));
    }

    drawFrontHair(p, c, h);

    if (c.flower) {
        const QPointF centre(h.x() - 46, h.y() - 40);
        for (int i = 0; i < 5; ++i) {
            const double a = 2 * std::numbers::pi * i / 5.0 - std::numbers::pi / 2;
            fill(p, ellipse(centre.x() + std::cos(a) * 9, centre.y() + std::sin(a) * 9, 7.5, 7.5), c.accent);
        }
        fill(p, ellipse(centre.x(), centre.y(), 5.5, 5.5), QColor(0xff, 0xd1, 0x4a));
    }
    if (c.bow) {
        const QPointF centre(h.x() + 38, h.y() - 58);
        QPainterPath bow;
        bow.moveTo(centre);
        bow.cubicTo(centre + QPointF(-10, -22), centre + QPointF(-30, -10), centre + QPointF(-22, 8));
        bow.closeSubpath();
        bow.moveTo(centre);
        bow.cubicTo(centre + QPointF(24, -14), centre + QPointF(32, 10), centre + QPointF(14, 16));
        bow.closeSubpath();
        fill(p, bow, c.accent);
        fill(p, ellipse(centre.x(), centre.y(), 6, 6), shade(c.accent, 0.75));
    }
    if (c.headphones) {
        // The band sits on the hair; the cups cover the ears.
        QPainterPath band;
        band.moveTo(h.x() - kHeadRx - 6, h.y() + 4);
        band.cubicTo(h.x() - kHeadRx - 12, h.y() - 96, h.x() + kHeadRx + 12, h.y() - 96, h.x() + kHeadRx + 6,
                     h.y() + 4);
        p.setPen(roundPen(shade(c.accent, 0.7), 9));
        p.setBrush(Qt::NoBrush);
        p.drawPath(band);
        for (int side : {-1, 1}) {
            QPainterPath cup;
            cup.addRoundedRect(QRectF(h.x() + side * (kHeadRx + 2) - 11, h.y() - 8, 22, 36), 10, 10);
            fill(p, cup, c.accent);
            fill(p, ellipse(h.x() + side * (kHeadRx + 2), h.y() + 10, 5, 10), shade(c.accent, 1.25));
        }
    }
    if (mood == Mood::BigJoy)
        drawSparkles(p, h);
}

void drawCell(QPainter &p, const Character &c, Mood mood)
{
    const QPointF h = headCentre(mood);
    drawBackHair(p, c, h);
    drawBody(p, c, mood, h);
    drawHead(p, c, mood);
}

QImage drawSheet(const Character &c, int cellSize)
{
    QImage sheet(2 * cellSize, 2 * cellSize, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    const Mood moods[] = {Mood::BigJoy, Mood::MildHappy, Mood::MildSad, Mood::DeepSad};
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate((i % 2) * cellSize, (i / 2) * cellSize);
        p.setClipRect(QRectF(0, 0, cellSize, cellSize));
        p.scale(cellSize / kCell, cellSize / kCell);
        drawCell(p, c, moods[i]);
        p.restore();
    }
    p.end();
    return sheet.convertToFormat(QImage::Format_ARGB32);
}

// A faceless head-and-shoulders in a quiet blue grey, for screens without an avatar.
QImage drawPlaceholder(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(width / 150.0, height / 145.0);
    QLinearGradient tone(0, 0, 0, 145);
    tone.setColorAt(0, QColor(0xc9, 0xd0, 0xdc));
    tone.setColorAt(1, QColor(0x8e, 0x98, 0xab));
    QPainterPath bust;
    bust.addEllipse(QPointF(75, 52), 31, 33);
    QPainterPath shoulders;
    shoulders.moveTo(18, 145);
    shoulders.cubicTo(18, 112, 42, 96, 75, 96);
    shoulders.cubicTo(108, 96, 132, 112, 132, 145);
    shoulders.closeSubpath();
    bust = bust.united(shoulders);
    p.fillPath(bust, tone);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

const QList<Character> &characters()
{
    static const QList<Character> all = {
        {"ada", QColor(0xf6, 0xd2, 0xb8), QColor(0xa5, 0x4a, 0x2a), Hair::Long, QColor(0x3f, 0x8f, 0x7a),
         Top::Stripes, QColor(0xe9, 0xe4, 0xd4), true},
        {"bo", QColor(0x8d, 0x5a, 0x3b), QColor(0x2d, 0x1d, 0x16), Hair::Afro, QColor(0xf2, 0xb6, 0x3c), Top::Hoodie,
         QColor(0xe0, 0x4f, 0x4f), false, true},
        {"cleo", QColor(0xf9, 0xdc, 0xc4), QColor(0x1f, 0x1b, 0x24), Hair::Bob, QColor(0x34, 0x4a, 0x8a),
         Top::Collar, QColor(0xe2, 0x3d, 0x5a), false, false, false, false, false, true},
        {"dev", QColor(0xd9, 0xa0, 0x72), QColor(0x1c, 0x1c, 0x22), Hair::Spiky, QColor(0xf0, 0x7f, 0x3c),
         Top::Tee, QColor(0xff, 0xff, 0xff)},
        {"eli", QColor(0x6b, 0x43, 0x2c), QColor(0x18, 0x12, 0x10), Hair::Bun, QColor(0x7e, 0x5b, 0xc2), Top::Tee,
         QColor(0xf2, 0xc1, 0x4e), false, false, true},
        {"finn", QColor(0xfb, 0xe0, 0xcc), QColor(0xd9, 0x6a, 0x2b), Hair::Beanie, QColor(0x4e, 0x9a, 0x5b),
         Top::Hoodie, QColor(0x3b, 0x6f, 0xc9), false, false, false, true},
        {"juno", QColor(0xe3, 0xb0, 0x8a), QColor(0xf0, 0xc8, 0x6a), Hair::Ponytail, QColor(0xf2, 0x78, 0x6d),
         Top::Tee, QColor(0xf6, 0x8f, 0xc0), false, false, false, false, true},
        {"milo", QColor(0xc6, 0x8c, 0x62), QColor(0x2a, 0x20, 0x1c), Hair::Curls, QColor(0x8e, 0x97, 0xa6),
         Top::Hoodie, QColor(0x2b, 0xb5, 0xa8), false, true},
    };
    return all;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <resources folder> [cell size]\n", argv[0]);
        return 2;
    }
    const QString resources = QString::fromLocal8Bit(argv[1]);
    const int cellSize = argc == 3 ? QString::fromLocal8Bit(argv[2]).toInt() : 256;
    if (cellSize < 64 || cellSize > 2048) {
        std::fprintf(stderr, "cell size must be between 64 and 2048 pixels\n");
        return 2;
    }
    const QDir root(resources);
    if (!root.mkpath(QStringLiteral("AvatarPresets")) || !root.mkpath(QStringLiteral("Images"))) {
        std::fprintf(stderr, "cannot create the folders under %s\n", argv[1]);
        return 1;
    }
    bool ok = true;
    for (const Character &c : characters()) {
        const QString path = root.filePath(QStringLiteral("AvatarPresets/%1.png").arg(QLatin1String(c.id)));
        ok = writePng(drawSheet(c, cellSize), path) && ok;
    }
    // Twice the size the dashboard shows it at (150 x 145), for sharp edges on dense screens.
    ok = writePng(drawPlaceholder(300, 290), root.filePath(QStringLiteral("Images/avatar_placeholder.png"))) && ok;
    return ok ? 0 : 1;
}
