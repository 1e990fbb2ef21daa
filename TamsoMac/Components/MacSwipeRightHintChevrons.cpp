#include "TamsoMac/Components/MacSwipeRightHintChevrons.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

MacSwipeRightHintChevrons::MacSwipeRightHintChevrons(const QColor &accent, QWidget *parent)
    : QWidget(parent)
    , m_accent(accent)
    , m_animation(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(cycleMilliseconds);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_drift = value.toReal();
        update();
    });
}

qreal MacSwipeRightHintChevrons::chevronOpacity(int index, qreal drift)
{
    const qreal rest = 0.25;
    const qreal drifted = 0.9 - 0.25 * (2 - index);
    return rest + (drifted - rest) * drift;
}

qreal MacSwipeRightHintChevrons::rowOffset(qreal drift)
{
    return restOffset + (driftOffset - restOffset) * drift;
}

bool MacSwipeRightHintChevrons::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

QSize MacSwipeRightHintChevrons::sizeHint() const
{
    // Room for the drift on both sides, so the row never clips while it slides.
    return QSize(3 * chevronSize + 2 * spacing + int(driftOffset - restOffset) + 12, chevronSize + 4);
}

void MacSwipeRightHintChevrons::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal rowWidth = 3 * chevronSize + 2 * spacing;
    const qreal left = (width() - rowWidth) / 2 + rowOffset(m_drift);
    const qreal top = (height() - chevronSize) / 2.0;
    for (int i = 0; i < 3; ++i) {
        const QRectF box(left + i * (chevronSize + spacing), top, chevronSize, chevronSize);
        QColor color = m_accent;
        color.setAlphaF(float(chevronOpacity(i, m_drift)));
        // A semibold chevron: two strokes meeting at the right, a little narrower than the box.
        QPen pen(color, chevronSize * 0.14);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        QPainterPath path;
        path.moveTo(box.left() + box.width() * 0.36, box.top() + box.height() * 0.18);
        path.lineTo(box.left() + box.width() * 0.68, box.center().y());
        path.lineTo(box.left() + box.width() * 0.36, box.bottom() - box.height() * 0.18);
        painter.drawPath(path);
    }
}

void MacSwipeRightHintChevrons::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_animation->start();
}

void MacSwipeRightHintChevrons::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_animation->stop();
    m_drift = 0;
}
