#include "TamsoMac/Helpers/TabularDigits.h"

#include <QPainter>

#include <algorithm>

namespace TabularDigits {

qreal digitCell(const QFontMetricsF &metrics)
{
    qreal widest = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    return widest;
}

qreal width(const QFontMetricsF &metrics, const QString &text)
{
    const qreal cell = digitCell(metrics);
    qreal total = 0;
    for (QChar c : text)
        total += c.isDigit() ? cell : metrics.horizontalAdvance(c);
    return total;
}

void draw(QPainter &painter, const QFontMetricsF &metrics, QPointF baseline, const QString &text)
{
    const qreal cell = digitCell(metrics);
    for (QChar c : text) {
        const qreal advance = metrics.horizontalAdvance(c);
        const qreal cellWidth = c.isDigit() ? cell : advance;
        painter.drawText(QPointF(baseline.x() + (cellWidth - advance) / 2, baseline.y()), QString(c));
        baseline.rx() += cellWidth;
    }
}

} // namespace TabularDigits
