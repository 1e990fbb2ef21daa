#include "TamsoMac/Components/ActivitySpinner.h"

#include <QPainter>

#include <cmath>

ActivitySpinner::ActivitySpinner(Size size, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_ticker(this, frameInterval)
{
    setFixedSize(side(size), side(size));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    m_ticker.setRunning(true);
}

int ActivitySpinner::side(Size size)
{
    return size == Size::large ? 32 : 16;
}

int ActivitySpinner::leadingSpoke(double seconds)
{
    const double turns = seconds - std::floor(seconds);
    return std::min(spokeCount - 1, int(turns * spokeCount));
}

qreal ActivitySpinner::spokeOpacity(int spoke, int leading)
{
    // Spokes behind the leader, counted backwards around the circle.
    const int behind = ((leading - spoke) % spokeCount + spokeCount) % spokeCount;
    constexpr qreal faintest = 0.22;
    return 1.0 - (1.0 - faintest) * std::min(1.0, behind / 8.0);
}

void ActivitySpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = std::min(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(s / 32.0, s / 32.0);
    const int leading = leadingSpoke(FrameTicker::monotonicSeconds());
    for (int i = 0; i < spokeCount; ++i) {
        painter.save();
        painter.rotate(360.0 / spokeCount * i);
        QColor color = m_color;
        color.setAlphaF(float(m_color.alphaF() * spokeOpacity(i, leading)));
        QPen pen(color, 3.0);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // Spoke 0 points straight up; the others follow clockwise.
        painter.drawLine(QPointF(0, -8.5), QPointF(0, -14));
        painter.restore();
    }
}

void ActivitySpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_ticker.setShown(true);
}

void ActivitySpinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_ticker.setShown(false);
}
