#include "TamsoMac/Views/Focus/FocusCloseButton.h"

#include <QPainter>
#include <QPainterPath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/Symbol.h"

FocusCloseButton::FocusCloseButton(int side, qreal fillOpacity, int symbolSide, qreal symbolOpacity, QWidget *parent)
    : QAbstractButton(parent)
    , m_fillOpacity(fillOpacity)
    , m_symbolSide(symbolSide)
    , m_symbolOpacity(symbolOpacity)
{
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(tamsoText(QStringLiteral("close")));
}

void FocusCloseButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(GlassPainting::white(isDown() ? m_fillOpacity * 2 : m_fillOpacity));
    painter.drawEllipse(area);
    const qreal s = m_symbolSide;
    Symbol::paint(&painter, QRectF(area.center().x() - s / 2, area.center().y() - s / 2, s, s), QStringLiteral("xmark"),
                  GlassPainting::white(m_symbolOpacity));
}

bool FocusCloseButton::hitButton(const QPoint &pos) const
{
    QPainterPath disc;
    disc.addEllipse(QRectF(rect()));
    return disc.contains(pos);
}
