#include "TamsoMac/Components/TamsoAnimatedBackground.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

#include "TamsoMac/Helpers/AppColors.h"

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
    { 0.15, 0.2, 0.1, 0.08, 1.0, 1.618034, 0.0, 0.8, 0.07, 0.95, 0.6 },
    { 0.85, 0.55, 0.08, 0.1, 0.618034, 1.0, 2.094, 1.571, 0.09, 0.75, 0.5 },
    { 0.4, 0.95, 0.12, 0.06, 1.27202, 0.786151, 4.189, 3.142, 0.08, 1.05, 0.55 },
};

const QColor kTop = QColor::fromRgb(26, 31, 46);
const QColor kBottom = QColor::fromRgb(41, 50, 74);

QColor withOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(static_cast<float>(qBound(0.0, opacity, 1.0)));
    return color;
}

} // namespace

TamsoAnimatedBackground::TamsoAnimatedBackground(
    const QList<QColor> &colors, qreal speedMultiplier, bool translucent, QWidget *parent)
    : QWidget(parent)
    , m_colors(colors)
    , m_speedMultiplier(speedMultiplier)
    , m_translucent(translucent)
    , m_ticker(this, frameInterval)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent, !translucent);
    setFocusPolicy(Qt::NoFocus);
    m_ticker.setRunning(true);
}

void TamsoAnimatedBackground::setColors(const QList<QColor> &colors)
{
    m_colors = colors;
    update();
}

void TamsoAnimatedBackground::setSpeedMultiplier(qreal speedMultiplier)
{
    m_speedMultiplier = speedMultiplier;
    update();
}

void TamsoAnimatedBackground::setTranslucent(bool translucent)
{
    m_translucent = translucent;
    setAttribute(Qt::WA_OpaquePaintEvent, !translucent);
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

TamsoAnimatedBackground::Blob TamsoAnimatedBackground::blob(
    int index, const QList<QColor> &colors, double t, const QSizeF &canvas)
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

void TamsoAnimatedBackground::paint(
    QPainter *painter, const QRectF &rect, const QList<QColor> &colors, double t, bool translucent)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(rect.topLeft());
    const QSizeF canvas = rect.size();

    QLinearGradient backdrop(0, 0, 0, canvas.height());
    backdrop.setColorAt(0, withOpacity(kTop, gradientOpacity(translucent)));
    backdrop.setColorAt(1, withOpacity(kBottom, gradientOpacity(translucent)));
    painter->fillRect(QRectF(QPointF(), canvas), backdrop);

    painter->setPen(Qt::NoPen);
    for (int i = 0; i < blobCount; ++i) {
        const Blob b = blob(i, colors, t, canvas);
        const qreal radius = b.diameter / 2;
        if (radius <= 0)
            continue;
        QRadialGradient glow(b.center, radius);
        const qreal a = b.opacity * b.color.alphaF();
        glow.setColorAt(0, withOpacity(b.color, a));
        glow.setColorAt(0.2, withOpacity(b.color, a * 0.7));
        glow.setColorAt(0.42, withOpacity(b.color, a * 0.4));
        glow.setColorAt(0.62, withOpacity(b.color, a * 0.18));
        glow.setColorAt(0.82, withOpacity(b.color, a * 0.06));
        glow.setColorAt(1, withOpacity(b.color, 0));
        painter->setBrush(glow);
        painter->drawEllipse(b.center, radius, radius);
    }

    const QPointF middle(canvas.width() / 2, canvas.height() / 2);
    const qreal reach = vignetteRadius(canvas);
    if (reach > 0) {
        QRadialGradient vignette(middle, reach);
        vignette.setColorAt(0, Qt::transparent);
        vignette.setColorAt(0.55, Qt::transparent);
        vignette.setColorAt(1, withOpacity(Qt::black, vignetteOpacity(translucent)));
        // Beyond the radius (the corners of a wide window) the last stop holds.
        vignette.setSpread(QGradient::PadSpread);
        painter->setCompositionMode(QPainter::CompositionMode_Multiply);
        painter->fillRect(QRectF(QPointF(), canvas), vignette);
    }
    painter->restore();
}

void TamsoAnimatedBackground::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(&painter, rect(), m_colors, m_speedMultiplier * FrameTicker::timelineSeconds(), m_translucent);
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
}
