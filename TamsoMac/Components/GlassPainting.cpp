#include "TamsoMac/Components/GlassPainting.h"

#include <QCache>
#include <QHash>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "TamsoMac/Helpers/Symbol.h"

namespace {

// Where a continuous corner of radius 1 leaves the straight edge, and its control points: three cubic
// pieces per corner whose curvature rises smoothly from the edge to the apex.
constexpr qreal kCornerExtent = 1.52866483;
constexpr qreal kC1 = 1.08849323;
constexpr qreal kC2 = 0.86840689;
constexpr qreal kA = 0.63149399;
constexpr qreal kB = 0.07491100;
constexpr qreal kM1 = 0.37282392;
constexpr qreal kM2 = 0.16905899;

qreal clamp01(qreal value)
{
    return std::clamp(value, 0.0, 1.0);
}

QLinearGradient spaced(QPointF from, QPointF to, std::initializer_list<QColor> colors)
{
    QLinearGradient gradient(from, to);
    const qsizetype count = qsizetype(colors.size());
    qsizetype index = 0;
    for (const QColor &color : colors) {
        gradient.setColorAt(count == 1 ? 0.0 : qreal(index) / qreal(count - 1), color);
        ++index;
    }
    return gradient;
}

qreal deviceScale(const QPainter *painter)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const qreal scale = std::sqrt(std::abs(painter->transform().determinant()));
    return ratio * (scale > 0 ? scale : 1.0);
}

// Sizes of three box passes that together approach a Gaussian of deviation sigma.
std::array<int, 3> boxSizes(qreal sigma)
{
    const qreal ideal = std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const qreal m = (12.0 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9.0) / (-4.0 * lower - 4.0);
    const int smallPasses = int(std::lround(m));
    std::array<int, 3> sizes {};
    for (int i = 0; i < 3; ++i)
        sizes[size_t(i)] = i < smallPasses ? lower : upper;
    return sizes;
}

// One box pass along rows (or columns) of a premultiplied 32-bit image; edges count as transparent.
void boxPass(QImage &image, int radius, bool horizontal)
{
    if (radius < 1)
        return;
    const int width = image.width();
    const int height = image.height();
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    const quint32 window = quint32(2 * radius + 1);
    const quint32 half = window / 2;
    std::vector<quint32> line(static_cast<size_t>(length));
    const qsizetype stride = image.bytesPerLine() / 4;
    auto *bits = reinterpret_cast<quint32 *>(image.bits());
    const qsizetype step = horizontal ? 1 : stride;
    for (int l = 0; l < lines; ++l) {
        quint32 *first = horizontal ? bits + qsizetype(l) * stride : bits + l;
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = first[i * step];
        const quint32 *in = line.data();
        quint32 s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        for (int i = 0; i < std::min(radius, length); ++i) {
            const quint32 p = in[i];
            s0 += p & 0xff;
            s1 += (p >> 8) & 0xff;
            s2 += (p >> 16) & 0xff;
            s3 += p >> 24;
        }
        for (int i = 0; i < length; ++i) {
            const int entering = i + radius;
            const int leaving = i - radius - 1;
            if (entering < length) {
                const quint32 p = in[entering];
                s0 += p & 0xff;
                s1 += (p >> 8) & 0xff;
                s2 += (p >> 16) & 0xff;
                s3 += p >> 24;
            }
            if (leaving >= 0) {
                const quint32 p = in[leaving];
                s0 -= p & 0xff;
                s1 -= (p >> 8) & 0xff;
                s2 -= (p >> 16) & 0xff;
                s3 -= p >> 24;
            }
            first[i * step] = ((s0 + half) / window) | (((s1 + half) / window) << 8) | (((s2 + half) / window) << 16)
                | (((s3 + half) / window) << 24);
        }
    }
}

size_t hashPath(const QPainterPath &path, const QPointF &origin)
{
    size_t seed = qHash(path.fillRule());
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        seed = qHashMulti(seed, int(element.type), qRound64((element.x - origin.x()) * 64),
                          qRound64((element.y - origin.y()) * 64));
    }
    return seed;
}

struct CachedShadow
{
    QImage image;
    // The image's top-left relative to the shape's bounding rectangle.
    QPointF origin;
};

QCache<QString, CachedShadow> &shadowCache()
{
    // About 24 MB of blurred images: every panel of a few open screens at two scales.
    static QCache<QString, CachedShadow> cache(24 * 1024 * 1024);
    return cache;
}

} // namespace

namespace GlassPainting {

QPainterPath continuousRoundedRect(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    if (rect.isEmpty())
        return path;
    const qreal shortSide = std::min(rect.width(), rect.height());
    radius = std::max<qreal>(0, radius);
    if (radius <= 0) {
        path.addRect(rect);
        return path;
    }
    if (radius * kCornerExtent > shortSide / 2) {
        // No room for the eased corners: a plain rounded corner, a capsule at the most.
        const qreal r = std::min(radius, shortSide / 2);
        path.addRoundedRect(rect, r, r);
        return path;
    }
    const qreal r = radius;
    const qreal l = rect.left();
    const qreal t = rect.top();
    const qreal rr = rect.right();
    const qreal b = rect.bottom();
    path.moveTo(l + kCornerExtent * r, t);
    // Top-right corner.
    path.lineTo(rr - kCornerExtent * r, t);
    path.cubicTo(rr - kC1 * r, t, rr - kC2 * r, t, rr - kA * r, t + kB * r);
    path.cubicTo(rr - kM1 * r, t + kM2 * r, rr - kM2 * r, t + kM1 * r, rr - kB * r, t + kA * r);
    path.cubicTo(rr, t + kC2 * r, rr, t + kC1 * r, rr, t + kCornerExtent * r);
    // Bottom-right corner.
    path.lineTo(rr, b - kCornerExtent * r);
    path.cubicTo(rr, b - kC1 * r, rr, b - kC2 * r, rr - kB * r, b - kA * r);
    path.cubicTo(rr - kM2 * r, b - kM1 * r, rr - kM1 * r, b - kM2 * r, rr - kA * r, b - kB * r);
    path.cubicTo(rr - kC2 * r, b, rr - kC1 * r, b, rr - kCornerExtent * r, b);
    // Bottom-left corner.
    path.lineTo(l + kCornerExtent * r, b);
    path.cubicTo(l + kC1 * r, b, l + kC2 * r, b, l + kA * r, b - kB * r);
    path.cubicTo(l + kM1 * r, b - kM2 * r, l + kM2 * r, b - kM1 * r, l + kB * r, b - kA * r);
    path.cubicTo(l, b - kC2 * r, l, b - kC1 * r, l, b - kCornerExtent * r);
    // Top-left corner.
    path.lineTo(l, t + kCornerExtent * r);
    path.cubicTo(l, t + kC1 * r, l, t + kC2 * r, l + kB * r, t + kA * r);
    path.cubicTo(l + kM2 * r, t + kM1 * r, l + kM1 * r, t + kM2 * r, l + kA * r, t + kB * r);
    path.cubicTo(l + kC2 * r, t, l + kC1 * r, t, l + kCornerExtent * r, t);
    path.closeSubpath();
    return path;
}

QPainterPath capsule(const QRectF &rect)
{
    QPainterPath path;
    if (rect.isEmpty())
        return path;
    const qreal r = std::min(rect.width(), rect.height()) / 2;
    path.addRoundedRect(rect, r, r);
    return path;
}

QLinearGradient diagonalGradient(const QRectF &rect, std::initializer_list<QColor> colors)
{
    return spaced(rect.topLeft(), rect.bottomRight(), colors);
}

QLinearGradient verticalGradient(const QRectF &rect, std::initializer_list<QColor> colors)
{
    return spaced(QPointF(rect.center().x(), rect.top()), QPointF(rect.center().x(), rect.bottom()), colors);
}

QLinearGradient horizontalGradient(const QRectF &rect, std::initializer_list<QColor> colors)
{
    return spaced(QPointF(rect.left(), rect.center().y()), QPointF(rect.right(), rect.center().y()), colors);
}

QColor white(qreal opacity)
{
    return withOpacity(Qt::white, opacity);
}

QColor black(qreal opacity)
{
    return withOpacity(Qt::black, opacity);
}

QColor withOpacity(const QColor &color, qreal opacity)
{
    QColor result = color;
    result.setAlphaF(float(clamp01(color.alphaF() * opacity)));
    return result;
}

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(clamp01(alpha)));
    return color;
}

QColor mix(const QColor &from, const QColor &to, qreal t)
{
    const auto lerp = [t](float a, float b) { return float(a + (b - a) * t); };
    return QColor::fromRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()),
                            lerp(from.blueF(), to.blueF()), lerp(from.alphaF(), to.alphaF()));
}

QMarginsF shadowExtent(const Shadow &shadow)
{
    const qreal reach = 1.5 * shadow.radius + shadow.strokeWidth / 2 + 1;
    return QMarginsF(std::max<qreal>(0, reach - shadow.offset.x()), std::max<qreal>(0, reach - shadow.offset.y()),
                     std::max<qreal>(0, reach + shadow.offset.x()), std::max<qreal>(0, reach + shadow.offset.y()));
}

void blurImage(QImage &image, qreal sigma)
{
    if (sigma <= 0.0 || image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (const int size : boxSizes(sigma)) {
        const int radius = (size - 1) / 2;
        boxPass(image, radius, true);
        boxPass(image, radius, false);
    }
}

QImage blurredShape(const QPainterPath &shape, const Shadow &shadow, qreal devicePixelRatio, QPointF *origin)
{
    const QRectF bounds = shape.boundingRect();
    if (bounds.isEmpty() || shadow.color.alpha() == 0)
        return {};
    const QMarginsF extent = shadowExtent(shadow);
    const QRectF area = bounds.marginsAdded(extent);
    const QSize pixels(int(std::ceil(area.width() * devicePixelRatio)),
                       int(std::ceil(area.height() * devicePixelRatio)));
    // A wide blur loses nothing when worked out at half the resolution and scaled back up, for a
    // quarter of the cost.
    const qreal sigma = shadow.radius / 2 * devicePixelRatio;
    const qreal work = sigma >= 4 ? 0.5 : 1.0;
    const QSize workPixels(std::max(1, int(std::ceil(pixels.width() * work))),
                           std::max(1, int(std::ceil(pixels.height() * work))));
    QImage image(workPixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(devicePixelRatio * work, devicePixelRatio * work);
        painter.translate(-area.topLeft() + shadow.offset);
        if (shadow.strokeWidth > 0) {
            painter.setPen(QPen(shadow.color, shadow.strokeWidth));
            painter.setBrush(Qt::NoBrush);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(shadow.color);
        }
        painter.drawPath(shape);
    }
    blurImage(image, sigma * work);
    if (workPixels != pixels)
        image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (shadow.outsideOnly) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(devicePixelRatio, devicePixelRatio);
        painter.translate(-area.topLeft());
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter.fillPath(shape, Qt::black);
    }
    image.setDevicePixelRatio(devicePixelRatio);
    if (origin)
        *origin = area.topLeft();
    return image;
}

void drawShadow(QPainter *painter, const QPainterPath &shape, const Shadow &shadow)
{
    const QRectF bounds = shape.boundingRect();
    if (bounds.isEmpty() || shadow.color.alpha() == 0)
        return;
    const qreal ratio = deviceScale(painter);
    // The size in 64ths of a point, width and height apart: a shape of any width has its own entry.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9x%10")
                            .arg(hashPath(shape, bounds.topLeft()))
                            .arg(shadow.color.rgba64(), 0, 16)
                            .arg(shadow.radius)
                            .arg(shadow.offset.x())
                            .arg(shadow.offset.y())
                            .arg(shadow.strokeWidth)
                            .arg(shadow.outsideOnly)
                            .arg(ratio)
                            .arg(qRound64(bounds.width() * 64))
                            .arg(qRound64(bounds.height() * 64));
    CachedShadow *cached = shadowCache().object(key);
    if (!cached) {
        QPointF origin;
        const QImage image = blurredShape(shape, shadow, ratio, &origin);
        if (image.isNull())
            return;
        cached = new CachedShadow {image, origin - bounds.topLeft()};
        if (!shadowCache().insert(key, cached, int(std::min<qsizetype>(image.sizeInBytes(), INT_MAX))))
            return;
        cached = shadowCache().object(key);
        if (!cached)
            return;
    }
    painter->save();
    painter->setCompositionMode(shadow.mode);
    painter->drawImage(bounds.topLeft() + cached->origin, cached->image);
    painter->restore();
}

void releaseShadows()
{
    shadowCache().clear();
}

void paintGlassSimple(QPainter *painter, const QRectF &rect, const GlassSimpleStyle &style)
{
    if (rect.isEmpty())
        return;
    const QPainterPath shape = continuousRoundedRect(rect, style.corner);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);

    // 1. A faint white backing that shows through a thinned material.
    if (style.materialOpacity < 1.0)
        painter->fillPath(shape, white(0.04));

    // 2. The ultra-thin material. Qt cannot frost what lies under a widget (or under the window), so
    // the material is its average tone over a dark backdrop: a light, dim veil.
    painter->setOpacity(clamp01(style.materialOpacity));
    painter->fillPath(shape, QColor(36, 36, 40, 92));
    painter->setOpacity(1.0);

    // 3. Tint (a plain wash: see the note on the colour blend mode in the header).
    painter->setOpacity(clamp01(style.tintOpacity));
    painter->fillPath(shape, style.tint);

    // 4. Specular highlight.
    painter->setOpacity(clamp01(style.specularOpacity));
    painter->setCompositionMode(QPainter::CompositionMode_Overlay);
    painter->fillPath(shape, diagonalGradient(rect, {white(0.3), white(0.08), Qt::transparent}));
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);

    // 5. Outer rim, 1 point, kept inside the panel so nothing is cut at the widget's edge.
    painter->setOpacity(clamp01(style.strokeOpacity));
    painter->strokePath(
        continuousRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), std::max<qreal>(0, style.corner - 0.5)),
        QPen(QBrush(diagonalGradient(rect, {white(0.55), white(0.2), Qt::transparent})), 1.0));

    // 6. Inner rim.
    painter->setOpacity(0.85);
    painter->setCompositionMode(QPainter::CompositionMode_Overlay);
    const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    painter->strokePath(
        continuousRoundedRect(inner.adjusted(0.25, 0.25, -0.25, -0.25), std::max<qreal>(0, style.corner - 0.75)),
        QPen(QBrush(diagonalGradient(inner, {white(0.65), white(0.22), Qt::transparent})), 0.5));

    // 7. Sheen: a vertical gradient blown up 2.5 times and turned 25 degrees about the centre,
    // showing only through the panel's shape.
    painter->setOpacity(0.28);
    painter->setCompositionMode(QPainter::CompositionMode_Screen);
    {
        QBrush sheen(verticalGradient(rect, {white(0.18), Qt::transparent, white(0.14)}));
        QTransform turn;
        turn.translate(rect.center().x(), rect.center().y());
        turn.rotate(25);
        turn.scale(2.5, 2.5);
        turn.translate(-rect.center().x(), -rect.center().y());
        sheen.setTransform(turn);
        painter->fillPath(shape, sheen);
    }

    // 8. Shade rising from the bottom edge to the centre.
    painter->setOpacity(0.25);
    painter->setCompositionMode(QPainter::CompositionMode_Multiply);
    {
        QLinearGradient shade(QPointF(rect.center().x(), rect.bottom()), rect.center());
        shade.setColorAt(0, black(0.14));
        shade.setColorAt(1, Qt::transparent);
        painter->fillPath(shape, shade);
    }
    painter->restore();
}

QList<Shadow> shadowsOfGlassSimple(const GlassSimpleStyle &style)
{
    QList<Shadow> shadows;
    const qreal opacity = clamp01(style.dropShadowOpacity);
    if (opacity > 0) {
        shadows.append({black(opacity), 24, QPointF(0, 12), 0, true, QPainter::CompositionMode_SourceOver});
        shadows.append({black(opacity * 0.6), 8, QPointF(0, 3), 0, true, QPainter::CompositionMode_SourceOver});
    }
    // 9. The rim's glow. It spreads on both sides of the edge, so it is drawn with the shadows, below
    // the panel; the layers above it are translucent and it shows through them as it would above.
    shadows.append({white(0.08 * 0.6), 10, QPointF(0, 0), 8, false, QPainter::CompositionMode_Screen});
    return shadows;
}

void paintControlBlock(QPainter *painter, const QRectF &rect, qreal cornerRadius, const QString &icon, qreal iconSize,
                       const QColor &accentColor)
{
    if (rect.isEmpty())
        return;
    const QPainterPath shape = continuousRoundedRect(rect, cornerRadius);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // 1. The tile and its rim.
    painter->fillPath(shape, diagonalGradient(rect, {white(0.25), white(0.05)}));
    painter->strokePath(
        continuousRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), std::max<qreal>(0, cornerRadius - 0.5)),
        QPen(QBrush(diagonalGradient(rect, {white(0.3), white(0.1)})), 1.0));
    // 2. Accent wash.
    painter->setOpacity(0.6);
    painter->setCompositionMode(QPainter::CompositionMode_Overlay);
    painter->fillPath(shape, diagonalGradient(rect, {Qt::transparent, withOpacity(accentColor, 0.3), Qt::transparent}));
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->setOpacity(1.0);
    // 3. The symbol, lit from the top-left, with a small glow of the accent.
    if (iconSize > 0) {
        const QRectF iconRect(rect.center() - QPointF(iconSize, iconSize) / 2, QSizeF(iconSize, iconSize));
        const QImage glyph = Symbol::image(icon, iconSize, Qt::black, deviceScale(painter));
        if (!glyph.isNull()) {
            QImage glow = glyph;
            glow.setDevicePixelRatio(1.0);
            const int pad = int(std::ceil(2 * deviceScale(painter) * 1.5)) + 1;
            QImage padded(glow.size() + QSize(2 * pad, 2 * pad), QImage::Format_ARGB32_Premultiplied);
            padded.fill(Qt::transparent);
            {
                QPainter p(&padded);
                p.drawImage(pad, pad, glow);
                p.setCompositionMode(QPainter::CompositionMode_SourceIn);
                p.fillRect(padded.rect(), withOpacity(accentColor, 0.5));
            }
            blurImage(padded, 1.0 * deviceScale(painter));
            padded.setDevicePixelRatio(deviceScale(painter));
            const qreal padLogical = pad / deviceScale(painter);
            painter->drawImage(iconRect.topLeft() - QPointF(padLogical, padLogical), padded);
        }
        Symbol::paint(painter, iconRect, icon,
                      QBrush(diagonalGradient(iconRect, {Qt::white, withOpacity(accentColor, 0.8)})));
    }
    painter->restore();
}

QList<Shadow> shadowsOfControlBlock()
{
    return {
        {white(0.15), 20, QPointF(0, 0), 0, true, QPainter::CompositionMode_SourceOver},
        {white(0.25), 10, QPointF(0, 0), 0, true, QPainter::CompositionMode_SourceOver},
    };
}

void paintMainCardBacking(QPainter *painter, const QRectF &rect, qreal cornerRadius, const QColor &tint,
                          qreal tintOpacity)
{
    if (rect.isEmpty())
        return;
    const QPainterPath shape = continuousRoundedRect(rect, cornerRadius);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(shape, diagonalGradient(rect, {white(0.1), white(0.04)}));
    painter->fillPath(shape, withOpacity(tint, tintOpacity));
    QLinearGradient highlight(QPointF(rect.center().x(), rect.top()), QPointF(rect.center().x(), rect.bottom()));
    highlight.setColorAt(0, white(0.14));
    highlight.setColorAt(0.28, Qt::transparent);
    highlight.setColorAt(1, Qt::transparent);
    painter->fillPath(shape, highlight);
    painter->restore();
}

void paintMainCardBorder(QPainter *painter, const QRectF &rect, qreal cornerRadius)
{
    if (rect.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A border inside the edge: the stroke's centre line half a point in.
    painter->strokePath(
        continuousRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), std::max<qreal>(0, cornerRadius - 0.5)),
        QPen(QBrush(diagonalGradient(rect, {white(0.45), white(0.12), white(0.04)})), 1.0));
    painter->restore();
}

void paintFaintGlass(QPainter *painter, const QRectF &rect, qreal cornerRadius, qreal fillFrom, qreal fillTo,
                     qreal rimOpacity)
{
    // Inset by half the rim so the rim stays inside the rectangle.
    const QRectF box = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = continuousRoundedRect(box, cornerRadius);
    painter->fillPath(shape, diagonalGradient(box, {white(fillFrom), white(fillTo)}));
    painter->strokePath(shape, QPen(white(rimOpacity), 1));
}

QList<Shadow> shadowsOfMainCard()
{
    return {
        {black(0.1), 10, QPointF(0, 5), 0, true, QPainter::CompositionMode_SourceOver},
        {black(0.05), 20, QPointF(0, 10), 0, true, QPainter::CompositionMode_SourceOver},
    };
}

} // namespace GlassPainting
