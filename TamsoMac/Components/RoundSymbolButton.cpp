#include "TamsoMac/Components/RoundSymbolButton.h"

#include <QPainter>

#include "TamsoMac/Helpers/Symbol.h"

RoundSymbolButton::RoundSymbolButton(const QString &symbol, int side, int symbolSide, const QColor &symbolColor,
                                     const QColor &fill, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_symbolSide(symbolSide)
    , m_symbolColor(symbolColor)
    , m_fill(fill)
{
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void RoundSymbolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor fill = m_fill;
    // A press darkens nothing on a translucent disc; it brightens it a little instead.
    if (isDown())
        fill.setAlphaF(std::min(1.0f, fill.alphaF() * 1.8f));
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(rect()));
    const QRectF box(QPointF(), QSizeF(m_symbolSide, m_symbolSide));
    Symbol::paint(&painter, box.translated(QRectF(rect()).center() - box.center()), m_symbol, m_symbolColor);
}
