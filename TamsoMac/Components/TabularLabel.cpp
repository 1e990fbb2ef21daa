#include "TamsoMac/Components/TabularLabel.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

#include "TamsoMac/Helpers/TabularDigits.h"

TabularLabel::TabularLabel(const QFont &font, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_font(font)
    , m_color(color)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TabularLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void TabularLabel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QSize TabularLabel::sizeHint() const
{
    const QFontMetricsF metrics(m_font);
    return QSize(int(std::ceil(TabularDigits::width(metrics, m_text))), int(std::ceil(metrics.height())));
}

void TabularLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_font);
    painter.setPen(m_color);
    const QFontMetricsF metrics(m_font);
    const qreal top = (height() - metrics.height()) / 2;
    TabularDigits::draw(painter, metrics, QPointF(0, top + metrics.ascent()), m_text);
}
