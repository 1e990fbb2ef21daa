#include "TamsoMac/Views/Stats/ChevronButton.h"

#include <QPainter>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/Symbol.h"

ChevronButton::ChevronButton(const QString &symbol, const QString &name, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
{
    setFixedSize(44, 44);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(name);
}

void ChevronButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Symbol::paint(&painter, QRectF(14, 14, 16, 16), m_symbol,
                  isEnabled() ? QColor(Qt::white) : GlassPainting::white(0.35));
}
