#pragma once

#include <QFontMetricsF>
#include <QPointF>
#include <QString>

class QPainter;

// Figures that change in place should not jitter: every digit is set in the cell of the font's widest
// digit, centred in it (Qt 6.4 cannot ask a font for its tabular figures). Other characters keep their
// own advance.
namespace TabularDigits {

qreal digitCell(const QFontMetricsF &metrics);
qreal width(const QFontMetricsF &metrics, const QString &text);
// Draws text from baseline in the painter's font and pen; metrics are of that font.
void draw(QPainter &painter, const QFontMetricsF &metrics, QPointF baseline, const QString &text);

} // namespace TabularDigits
