#include "TamsoMac/Views/Onboarding/MacPaintedButton.h"

#include <QPainter>

MacPaintedButton::MacPaintedButton(Painter painter, QSize size, QWidget *parent)
    : QAbstractButton(parent)
    , m_painter(std::move(painter))
    , m_size(size)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(size.width() > 0 ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MacPaintedButton::setPreferredSize(QSize size)
{
    m_size = size;
    setSizePolicy(size.width() > 0 ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateGeometry();
    update();
}

bool MacPaintedButton::hitButton(const QPoint &pos) const
{
    if (!m_shape)
        return rect().contains(pos);
    return m_shape(QRectF(rect())).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void MacPaintedButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown())
        painter.setOpacity(0.75);
    if (m_painter)
        m_painter(&painter, QRectF(rect()), this);
}
