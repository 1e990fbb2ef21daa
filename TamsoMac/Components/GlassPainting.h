#pragma once

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QMarginsF>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <initializer_list>

// The painting behind the glass look: continuous-corner shapes, gradients spaced evenly, blurred
// shadows and glows cached by shape, and the layered fills and rims of the glass pieces. Components
// and screens that draw glass by hand call these, so every panel looks the same.
//
// Blend modes: overlay, screen and multiply are Qt's own composition modes and blend with what lies
// beneath on the same surface. Qt has no "colour" mode (hue and saturation from above, luminance from
// beneath); the tint layers are drawn as a plain wash at the same opacity, which at the opacities the
// screens use (0.08 to 0.1) is the closest look.
namespace GlassPainting {

// A rounded rectangle whose corners ease into the straight edges (no kink where the arc meets the
// side). A radius too large for the rectangle gives a plain rounded rectangle, a capsule at most.
QPainterPath continuousRoundedRect(const QRectF &rect, qreal radius);
QPainterPath capsule(const QRectF &rect);

// A linear gradient across rect with its colours evenly spaced: from the top-left to the
// bottom-right corner, from top to bottom, or from left to right.
QLinearGradient diagonalGradient(const QRectF &rect, std::initializer_list<QColor> colors);
QLinearGradient verticalGradient(const QRectF &rect, std::initializer_list<QColor> colors);
QLinearGradient horizontalGradient(const QRectF &rect, std::initializer_list<QColor> colors);

// White or black at an opacity.
QColor white(qreal opacity);
QColor black(qreal opacity);
QColor withOpacity(const QColor &color, qreal opacity);
// The colour with its alpha replaced (clamped to 0...1).
QColor withAlpha(QColor color, qreal alpha);
// The colour a fraction t of the way from one colour to another (red, green, blue and alpha each).
QColor mix(const QColor &from, const QColor &to, qreal t);

// A soft copy of a shape: a shadow below it, or a glow around it. radius is the blur's extent (a
// Gaussian of deviation radius / 2); the colour's alpha is the opacity at the centre of a wide shape.
struct Shadow
{
    QColor color;
    qreal radius = 0;
    QPointF offset;
    // A stroke of this width along the outline instead of the filled shape (glows of rims).
    qreal strokeWidth = 0;
    // Nothing is drawn inside the shape itself: a shadow under translucent glass, which the glass's
    // frosting would hide.
    bool outsideOnly = false;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
};

// How far a shadow reaches beyond the shape on each side.
QMarginsF shadowExtent(const Shadow &shadow);
// Draws the shadow of shape. The blurred image is cached by shape, size, colour and scale, so a panel
// repainted at the same size costs one image draw.
void drawShadow(QPainter *painter, const QPainterPath &shape, const Shadow &shadow);
// Lets go of the blurred shadows kept for drawShadow (the window closed: the tray needs none of them).
void releaseShadows();
// The shape's coverage blurred, in a premultiplied image whose origin sits at origin (in the path's
// coordinates) scaled by devicePixelRatio. Uncached; drawShadow caches what it gets from here.
QImage blurredShape(const QPainterPath &shape, const Shadow &shadow, qreal devicePixelRatio, QPointF *origin);
// Blurs an image's pixels in place (three box passes, close to a Gaussian of deviation sigma pixels).
void blurImage(QImage &image, qreal sigma);

// The layered glass of a GlassSimple panel: backing, material, tint, specular, rims, sheen and bottom
// shade (the glow and the shadows are drawn below the panel by shadowsOfGlassSimple).
struct GlassSimpleStyle
{
    qreal corner = 0;
    QColor tint = Qt::white;
    qreal tintOpacity = 0;
    qreal specularOpacity = 0;
    qreal strokeOpacity = 0;
    qreal dropShadowOpacity = 0;
    qreal materialOpacity = 1;
};
void paintGlassSimple(QPainter *painter, const QRectF &rect, const GlassSimpleStyle &style);
// The glow of the rim and the double drop shadow, in drawing order.
QList<Shadow> shadowsOfGlassSimple(const GlassSimpleStyle &style);

// The tile of a LiquidGlassControlBlock with its accent wash and symbol; its glows are
// shadowsOfControlBlock.
void paintControlBlock(QPainter *painter, const QRectF &rect, qreal cornerRadius, const QString &icon, qreal iconSize,
                       const QColor &accentColor);
QList<Shadow> shadowsOfControlBlock();

// The backing of a MainGlassCardMac (three fills), its border drawn over the content, and its shadows.
void paintMainCardBacking(QPainter *painter, const QRectF &rect, qreal cornerRadius, const QColor &tint,
                          qreal tintOpacity);
void paintMainCardBorder(QPainter *painter, const QRectF &rect, qreal cornerRadius);
QList<Shadow> shadowsOfMainCard();

// The faint glass of small tiles and panels: white from fillFrom (top-left) to fillTo (bottom-right)
// in a continuous rounded rectangle, under a one-point white rim.
void paintFaintGlass(QPainter *painter, const QRectF &rect, qreal cornerRadius, qreal fillFrom, qreal fillTo,
                     qreal rimOpacity);

} // namespace GlassPainting
