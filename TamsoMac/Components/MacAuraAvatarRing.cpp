#include "TamsoMac/Components/MacAuraAvatarRing.h"
#include "TamsoMac/Components/GlassPainting.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Models/AuraLevel.h"

using GlassPainting::withAlpha;

namespace {

void drawBlob(QPainter &painter, const QPointF &center, qreal diameter, const QColor &color, qreal inner, qreal middle)
{
    const qreal radius = diameter / 2;
    if (radius <= 0)
        return;
    QRadialGradient gradient(center, radius);
    gradient.setColorAt(0, withAlpha(color, inner));
    gradient.setColorAt(0.5, withAlpha(color, middle));
    gradient.setColorAt(1, withAlpha(color, 0));
    painter.setBrush(gradient);
    painter.drawEllipse(center, radius, radius);
}

} // namespace

MacAuraAvatarRing::MacAuraAvatarRing(std::optional<qint64> streak, qreal size, qreal ringWidth, QWidget *parent)
    : QWidget(parent)
    , m_streak(streak)
    , m_size(qMax(0.0, size))
    , m_ringWidth(qMax(0.0, ringWidth))
    , m_ticker(this, frameInterval)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setGraphicsEffect(new QGraphicsDropShadowEffect(this));
    prepare();
    m_ticker.setRunning(true);
}

void MacAuraAvatarRing::setStreak(std::optional<qint64> streak)
{
    m_streak = streak;
    prepare();
    update();
}

QColor MacAuraAvatarRing::auraColor(std::optional<qint64> streak)
{
    const auto level = AuraLevel::getCurrentLevel(streak.value_or(0));
    return level ? level->glowColor() : AppColors::brandPrimary();
}

MacAuraAvatarRing::Motion MacAuraAvatarRing::motion(std::optional<qint64> streak)
{
    const double s = static_cast<double>(streak.value_or(0));
    return {
        std::fmod(s, 11.0) * 0.07 + 0.4,
        std::fmod(s, 7.0) * 0.09 + 0.5,
        std::fmod(s, 9.0) * 0.08 + 0.35,
        std::fmod(s, 13.0) * 0.06 + 0.55,
        0.6 * s,
        0.35 * s + 1.2,
    };
}

MacAuraAvatarRing::Blobs MacAuraAvatarRing::blobs(const Motion &m, qreal outerDiameter, double t)
{
    const double c = outerDiameter / 2;
    const double r = 0.35 * outerDiameter;
    Blobs b;
    b.centerA = QPointF(c + r * std::cos(m.phi1 + m.k1 * t), c + r * std::sin(m.phi2 + m.k2 * t));
    b.diameterA = 0.6 * outerDiameter;
    // Blob B swaps the phases: its horizontal swing takes the second, its vertical the first.
    b.centerB = QPointF(c + 0.85 * r * std::cos(m.phi2 + m.k3 * t), c + 0.85 * r * std::sin(m.phi1 + m.k4 * t));
    b.diameterB = 0.85 * b.diameterA;
    return b;
}

QPainterPath MacAuraAvatarRing::bandPath(qreal outerDiameter, qreal ringWidth)
{
    QPainterPath band;
    band.setFillRule(Qt::OddEvenFill);
    const QRectF outer(0, 0, outerDiameter, outerDiameter);
    band.addEllipse(outer);
    band.addEllipse(outer.adjusted(ringWidth, ringWidth, -ringWidth, -ringWidth));
    return band;
}

void MacAuraAvatarRing::prepare()
{
    m_color = auraColor(m_streak);
    m_motion = motion(m_streak);
    m_band = bandPath(outerDiameter(), m_ringWidth);
    if (auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(graphicsEffect())) {
        shadow->setColor(withAlpha(m_color, 0.3));
        shadow->setBlurRadius(4);
        shadow->setOffset(0, 0);
    }
}

QSize MacAuraAvatarRing::sizeHint() const
{
    const int side = qCeil(outerDiameter());
    return {side, side};
}

void MacAuraAvatarRing::paintEvent(QPaintEvent *)
{
    const qreal d = outerDiameter();
    if (m_ringWidth <= 0 || d <= 0)
        return;
    // Drawn into a layer and then cut to the band, which gives the band smooth edges (a clip would not).
    const qreal ratio = devicePixelRatioF();
    QImage layer(QSize(qCeil(d * ratio), qCeil(d * ratio)), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter canvas(&layer);
        canvas.setRenderHint(QPainter::Antialiasing);
        canvas.setPen(Qt::NoPen);
        const Blobs b = blobs(m_motion, d, FrameTicker::timelineSeconds());
        drawBlob(canvas, b.centerA, b.diameterA, m_color, 0.95, 0.4);
        drawBlob(canvas, b.centerB, b.diameterB, m_color, 0.85, 0.35);
        canvas.setBrush(Qt::NoBrush);
        canvas.setPen(QPen(QColor(255, 255, 255, qRound(255 * 0.2)), 1));
        canvas.drawEllipse(QRectF(0, 0, d, d).adjusted(1, 1, -1, -1));
        // Everything off the band is wiped: the layer plus the band's two circles, odd-even, is the
        // outside and the avatar's disc.
        QPainterPath offBand = m_band;
        offBand.addRect(QRectF(-1, -1, d + 2, d + 2));
        canvas.setCompositionMode(QPainter::CompositionMode_Clear);
        canvas.fillPath(offBand, Qt::black);
    }
    QPainter painter(this);
    painter.drawImage(QPointF((width() - d) / 2, (height() - d) / 2), layer);
}

void MacAuraAvatarRing::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_ticker.setShown(true);
}

void MacAuraAvatarRing::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_ticker.setShown(false);
}
