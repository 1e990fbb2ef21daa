#include "TamsoMac/Views/Focus/SurrenderBreathingCircle.h"

#include <QPainter>
#include <QRadialGradient>

#include "TamsoMac/Components/GlassPainting.h"

using GlassPainting::white;
using GlassPainting::withOpacity;

SurrenderBreathingCircle::SurrenderBreathingCircle(const QColor &primaryColor, const QColor &secondaryColor,
                                                   QWidget *parent)
    : QWidget(parent)
    , m_primary(primaryColor)
    , m_secondary(secondaryColor)
{
    setFixedSize(side, side);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SurrenderBreathingCircle::setScale(double scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    update();
}

void SurrenderBreathingCircle::paintGlow(QPainter *painter, const QPointF &center, double scale,
                                         const QColor &primaryColor)
{
    // A disc the size of the square, scaled by scale + 0.4: full glow out to 60 points, fading towards
    // 160; the blur around its rim is folded into a last soft stretch of the gradient.
    const double k = scale + 0.4;
    const qreal rim = side / 2.0 * k;
    const qreal reach = rim + 25 * k;
    QRadialGradient glow(center, reach);
    glow.setColorAt(0, withOpacity(primaryColor, 0.35));
    glow.setColorAt(60 * k / reach, withOpacity(primaryColor, 0.35));
    glow.setColorAt(rim / reach, withOpacity(primaryColor, 0.35 * (1 - (side / 2.0 - 60) / 100) * 0.6));
    glow.setColorAt(1, withOpacity(primaryColor, 0));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(glow);
    painter->drawEllipse(center, reach, reach);
    painter->restore();
}

void SurrenderBreathingCircle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(m_scale, m_scale);
    const qreal r = bodyDiameter / 2;
    const QRectF body(-r, -r, bodyDiameter, bodyDiameter);

    painter.setPen(Qt::NoPen);
    painter.setBrush(GlassPainting::diagonalGradient(body, {m_primary, m_secondary}));
    painter.drawEllipse(body);

    QRadialGradient highlight(QPointF(body.left() + 0.3 * bodyDiameter, body.top() + 0.3 * bodyDiameter), 80);
    highlight.setColorAt(0, white(0.35));
    highlight.setColorAt(4.0 / 80, white(0.35));
    highlight.setColorAt(1, white(0));
    painter.setBrush(highlight);
    painter.drawEllipse(body);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(white(0.15), 1));
    painter.drawEllipse(body.adjusted(0.5, 0.5, -0.5, -0.5));
}
