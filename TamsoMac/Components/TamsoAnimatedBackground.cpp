#include "TamsoMac/Components/TamsoAnimatedBackground.h"
#include "TamsoMac/Components/GlassPainting.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <vector>

#include "TamsoMac/Helpers/AppColors.h"

using GlassPainting::withAlpha;

namespace {

// Where each blob rests and how it moves. The frequencies are the golden ratio, its reciprocal, its
// square root and that one's reciprocal, so the three never fall into a visible common rhythm.
struct BlobSpec
{
    double x;
    double y;
    double ampX;
    double ampY;
    double freqX;
    double freqY;
    double phaseX; // also phases the size breathing
    double phaseY; // also phases the opacity breathing
    double speed; // radians per clock second
    double size; // diameter as a fraction of the shorter side
    double opacity; // peak opacity at the centre
};

constexpr BlobSpec kSpecs[TamsoAnimatedBackground::blobCount] = {
    {0.15, 0.2, 0.1, 0.08, 1.0, 1.618034, 0.0, 0.8, 0.07, 0.95, 0.6},
    {0.85, 0.55, 0.08, 0.1, 0.618034, 1.0, 2.094, 1.571, 0.09, 0.75, 0.5},
    {0.4, 0.95, 0.12, 0.06, 1.27202, 0.786151, 4.189, 3.142, 0.08, 1.05, 0.55},
};

// The sampling grid: at most this many rows (so no fill is handed to worker threads) and columns.
constexpr int kMaxSampleRows = 64;
constexpr int kMaxSampleColumns = 112;

const QColor kTop = QColor::fromRgb(26, 31, 46);
const QColor kBottom = QColor::fromRgb(41, 50, 74);

} // namespace

TamsoAnimatedBackground::TamsoAnimatedBackground(const QList<QColor> &colors, qreal speedMultiplier, bool translucent,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_colors(colors)
    , m_speedMultiplier(speedMultiplier)
    , m_translucent(translucent)
    , m_ticker(this, frameInterval)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent, !translucent);
    setFocusPolicy(Qt::NoFocus);
    // Each frame only samples the clock's picture; the widget repaints when that has moved on far
    // enough from the picture on screen.
    m_ticker.setTick([this] {
        if (takeSamples() && (m_pictureSamples.isNull() || difference(m_samples, m_pictureSamples) >= repaintChange))
            update();
    });
    m_ticker.setRunning(true);
}

void TamsoAnimatedBackground::setColors(const QList<QColor> &colors)
{
    m_colors = colors;
    invalidate();
    update();
}

void TamsoAnimatedBackground::setSpeedMultiplier(qreal speedMultiplier)
{
    m_speedMultiplier = speedMultiplier;
    invalidate();
    update();
}

void TamsoAnimatedBackground::setTranslucent(bool translucent)
{
    m_translucent = translucent;
    setAttribute(Qt::WA_OpaquePaintEvent, !translucent && m_cornerRadius <= 0);
    invalidate();
    update();
}

void TamsoAnimatedBackground::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    setAttribute(Qt::WA_OpaquePaintEvent, !m_translucent && m_cornerRadius <= 0);
    invalidate();
    update();
}

QColor TamsoAnimatedBackground::blobColor(int index, const QList<QColor> &colors)
{
    if (colors.isEmpty()) {
        const auto &trio = AppColors::defaultBlobTrio();
        return trio[static_cast<size_t>(index) % trio.size()];
    }
    return colors[index % colors.size()];
}

TamsoAnimatedBackground::Blob TamsoAnimatedBackground::blob(int index, const QList<QColor> &colors, double t,
                                                            const QSizeF &canvas)
{
    const BlobSpec &s = kSpecs[index];
    const double w = canvas.width();
    const double h = canvas.height();
    Blob b;
    b.color = blobColor(index, colors);
    b.center = QPointF(w * (s.x + s.ampX * std::sin(s.phaseX + t * s.speed * s.freqX)),
                       h * (s.y + s.ampY * std::sin(s.phaseY + t * s.speed * s.freqY)));
    // The breathing runs on the clock itself, slower than any drift.
    b.diameter = s.size * (1 + 0.12 * std::sin(0.06 * t + s.phaseX)) * std::min(w, h);
    b.opacity = std::max(0.0, s.opacity * (1 + 0.15 * std::sin(0.05 * t + s.phaseY)));
    return b;
}

void TamsoAnimatedBackground::paint(QPainter *painter, const QRectF &rect, const QList<QColor> &colors, double t,
                                    bool translucent)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(rect.topLeft());
    paintLayers(painter, rect.size(), QRectF(QPointF(), rect.size()), colors, t, translucent);
    painter->restore();
}

void TamsoAnimatedBackground::paintLayers(QPainter *painter, const QSizeF &canvas, const QRectF &area,
                                          const QList<QColor> &colors, double t, bool translucent)
{
    QLinearGradient backdrop(0, 0, 0, canvas.height());
    backdrop.setColorAt(0, withAlpha(kTop, gradientOpacity(translucent)));
    backdrop.setColorAt(1, withAlpha(kBottom, gradientOpacity(translucent)));
    painter->fillRect(area, backdrop);

    painter->setPen(Qt::NoPen);
    for (int i = 0; i < blobCount; ++i) {
        const Blob b = blob(i, colors, t, canvas);
        const qreal radius = b.diameter / 2;
        if (radius <= 0)
            continue;
        QRadialGradient glow(b.center, radius);
        const qreal a = b.opacity * b.color.alphaF();
        glow.setColorAt(0, withAlpha(b.color, a));
        glow.setColorAt(0.2, withAlpha(b.color, a * 0.7));
        glow.setColorAt(0.42, withAlpha(b.color, a * 0.4));
        glow.setColorAt(0.62, withAlpha(b.color, a * 0.18));
        glow.setColorAt(0.82, withAlpha(b.color, a * 0.06));
        glow.setColorAt(1, withAlpha(b.color, 0));
        painter->setBrush(glow);
        painter->drawEllipse(b.center, radius, radius);
    }

    const QPointF middle(canvas.width() / 2, canvas.height() / 2);
    const qreal reach = vignetteRadius(canvas);
    if (reach > 0) {
        QRadialGradient vignette(middle, reach);
        vignette.setColorAt(0, Qt::transparent);
        vignette.setColorAt(0.55, Qt::transparent);
        vignette.setColorAt(1, withAlpha(Qt::black, vignetteOpacity(translucent)));
        // Beyond the radius (the corners of a wide window) the last stop holds.
        vignette.setSpread(QGradient::PadSpread);
        // Multiplying by black on this layer and then laying the layer over what is beneath gives
        // what multiplying the whole would: the layer can be drawn on its own and kept.
        painter->setCompositionMode(QPainter::CompositionMode_Multiply);
        painter->fillRect(area, vignette);
    }
}

int TamsoAnimatedBackground::sampleStep(const QSize &pixels)
{
    if (pixels.isEmpty())
        return 1;
    const auto stepFor = [](int length, int samples) { return (length - 1 + samples - 2) / (samples - 1); };
    return std::max({1, stepFor(pixels.height(), kMaxSampleRows), stepFor(pixels.width(), kMaxSampleColumns)});
}

QImage TamsoAnimatedBackground::samples(const QSize &pixels, int step, const QList<QColor> &colors, double t,
                                        bool translucent)
{
    if (pixels.isEmpty() || step < 1)
        return {};
    const QSize grid((pixels.width() - 1 + step - 1) / step + 1, (pixels.height() - 1 + step - 1) / step + 1);
    QImage image(grid, QImage::Format_RGBA64_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Sample (i, j) is what the pixel (i * step, j * step) shows: the pixel's centre lands on the
    // sample's. No antialiasing: every edge drawn here is a gradient's transparent end.
    const qreal shift = (0.5 * step - 0.5) / step;
    painter.translate(shift, shift);
    painter.scale(1.0 / step, 1.0 / step);
    // The grid's last row and column may lie past the canvas; they carry the gradients on, so the
    // pixels before them blend towards the right colours.
    const QRectF area(-step, -step, pixels.width() + 2.0 * step, pixels.height() + 2.0 * step);
    paintLayers(&painter, QSizeF(pixels), area, colors, t, translucent);
    return image;
}

QImage TamsoAnimatedBackground::enlarge(const QImage &samples, int step, const QSize &pixels)
{
    QImage image;
    enlargeInto(samples, step, pixels, &image);
    return image;
}

bool TamsoAnimatedBackground::enlargeInto(const QImage &samples, int step, const QSize &pixels, QImage *image)
{
    if (samples.isNull() || pixels.isEmpty() || step < 1 || samples.format() != QImage::Format_RGBA64_Premultiplied
        || (samples.width() - 1) * step < pixels.width() - 1 || (samples.height() - 1) * step < pixels.height() - 1)
        return false;
    // The picture's memory is used again: a new window-sized image costs its first touch of every page.
    if (image->size() != pixels || image->format() != QImage::Format_ARGB32_Premultiplied)
        *image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    const int columns = samples.width();
    // Channels are worked in 8 bits with 16 fraction bits. A column's vertical blend is a sum of
    // 16-bit channels weighted by step in all; one multiply and shift takes it to that form.
    const quint64 toFixed = quint64(std::llround(255.0 * 65536.0 / 65535.0 * 4294967296.0 / step));
    std::vector<qint32> column(size_t(columns) * 4);
    for (int y = 0; y < pixels.height(); ++y) {
        const int j = y / step;
        const quint32 below = quint32(y % step);
        const quint32 above = quint32(step) - below;
        const auto *upper = reinterpret_cast<const QRgba64 *>(samples.constScanLine(j));
        const auto *lower = below ? reinterpret_cast<const QRgba64 *>(samples.constScanLine(j + 1)) : upper;
        const auto fixed
            = [&](quint16 up, quint16 down) { return qint32((quint64(up * above + down * below) * toFixed) >> 32); };
        for (int i = 0; i < columns; ++i) {
            qint32 *c = column.data() + size_t(i) * 4;
            c[0] = fixed(upper[i].alpha(), lower[i].alpha());
            c[1] = fixed(upper[i].red(), lower[i].red());
            c[2] = fixed(upper[i].green(), lower[i].green());
            c[3] = fixed(upper[i].blue(), lower[i].blue());
        }
        // Across the row each channel moves by a constant amount from one column to the next.
        auto *line = reinterpret_cast<quint32 *>(image->scanLine(y));
        int x = 0;
        for (int i = 0; x < pixels.width(); ++i) {
            const qint32 *p = column.data() + size_t(i) * 4;
            const qint32 *q = i + 1 < columns ? p + 4 : p;
            qint32 a = p[0] + 32768, r = p[1] + 32768, g = p[2] + 32768, b = p[3] + 32768;
            const qint32 da = (q[0] - p[0]) / step, dr = (q[1] - p[1]) / step, dg = (q[2] - p[2]) / step,
                         db = (q[3] - p[3]) / step;
            for (const int end = std::min(pixels.width(), x + step); x < end; ++x) {
                // A premultiplied channel never exceeds its alpha, whatever the rounding did.
                const quint32 alpha = quint32(a >> 16);
                line[x] = (alpha << 24) | (std::min(alpha, quint32(r >> 16)) << 16)
                    | (std::min(alpha, quint32(g >> 16)) << 8) | std::min(alpha, quint32(b >> 16));
                a += da;
                r += dr;
                g += dg;
                b += db;
            }
        }
    }
    return true;
}

int TamsoAnimatedBackground::difference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.format() != QImage::Format_RGBA64_Premultiplied || a.format() != b.format())
        return 255;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *p = reinterpret_cast<const QRgba64 *>(a.constScanLine(y));
        const auto *q = reinterpret_cast<const QRgba64 *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            largest = std::max(
                {largest, std::abs(int(p[x].red()) - int(q[x].red())), std::abs(int(p[x].green()) - int(q[x].green())),
                 std::abs(int(p[x].blue()) - int(q[x].blue())), std::abs(int(p[x].alpha()) - int(q[x].alpha()))});
        }
    }
    return largest / 257;
}

QSize TamsoAnimatedBackground::devicePixels() const
{
    const qreal ratio = devicePixelRatioF();
    return QSize(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
}

bool TamsoAnimatedBackground::takeSamples()
{
    const QSize pixels = devicePixels();
    if (pixels.isEmpty())
        return false;
    if (pixels != m_pixels) {
        invalidate();
        m_pixels = pixels;
        m_step = sampleStep(pixels);
    }
    QImage now = samples(pixels, m_step, m_colors, m_speedMultiplier * FrameTicker::timelineSeconds(), m_translucent);
    if (m_samplesValid && difference(now, m_samples) < visibleChange)
        return false;
    m_samples = std::move(now);
    m_samplesValid = true;
    m_pictureCurrent = false;
    return true;
}

void TamsoAnimatedBackground::invalidate()
{
    m_samplesValid = false;
    m_pictureCurrent = false;
}

void TamsoAnimatedBackground::paintEvent(QPaintEvent *event)
{
    // A whole repaint for any reason (shown, resized, rendered) shows the clock's picture. A partial
    // one (something above changed) keeps the picture on screen, so no seam shows between old and new,
    // even when the frames have since seen a change too small to repaint for. Whole means all that can
    // show: a sheet's panel hides part of the backdrop, and Qt leaves that part out of every repaint.
    const bool whole = visibleRegion().subtracted(event->region()).isEmpty();
    if (!m_samplesValid || whole)
        takeSamples();
    const bool fits = !m_picture.isNull() && m_picture.size() == m_pixels;
    if (!m_pictureCurrent && m_samplesValid && (whole || !fits)) {
        m_pictureCurrent = enlargeInto(m_samples, m_step, m_pixels, &m_picture);
        m_picture.setDevicePixelRatio(devicePixelRatioF());
        if (m_pictureCurrent && m_cornerRadius > 0)
            clearCorners(&m_picture, QRectF(rect()), m_cornerRadius);
        m_pictureSamples = m_pictureCurrent ? m_samples : QImage();
        if (!m_pictureCurrent)
            m_picture = QImage();
        ++m_picturesMade;
    }
    if (m_picture.isNull() || m_picture.size() != m_pixels)
        return;
    // Each rectangle of the region on its own: a plain copy, where a clip of many rectangles (the
    // places of animated parts above) would have Qt go over the whole picture.
    QPainter painter(this);
    for (const QRect &place : event->region()) {
        painter.setClipRect(place);
        painter.drawImage(QPointF(0, 0), m_picture);
    }
}

void TamsoAnimatedBackground::clearCorners(QImage *picture, const QRectF &rect, qreal radius)
{
    // A clip path would cut the corners with jagged edges; clearing what lies outside keeps them smooth.
    QPainter painter(picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    QPainterPath panel;
    panel.addRoundedRect(rect, radius, radius);
    QPainterPath corners;
    corners.addRect(rect);
    painter.fillPath(corners.subtracted(panel), Qt::black);
}

void TamsoAnimatedBackground::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_ticker.setShown(true);
}

void TamsoAnimatedBackground::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_ticker.setShown(false);
    // A hidden backdrop keeps only its samples, not a window-sized picture.
    m_picture = QImage();
    m_pictureSamples = QImage();
    m_pictureCurrent = false;
}
