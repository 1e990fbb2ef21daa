#include "TamsoMac/Views/Stats/CalendarWeekdayHeader.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/DateText.h"

namespace {

constexpr qreal kSide = 16;
constexpr qreal kBottom = 8;

QFont symbolFont()
{
    return appFont(QStringLiteral("Outfit-Medium"), 12);
}

} // namespace

QStringList CalendarWeekdayHeader::symbols(int firstWeekday)
{
    // A list that begins with Sunday, as calendars give it, turned to start at the first weekday.
    QStringList sundayFirst;
    sundayFirst.append(DateText::lowered(DateText::shortWeekdayName(7)));
    for (int day = 1; day <= 6; ++day)
        sundayFirst.append(DateText::lowered(DateText::shortWeekdayName(day)));
    const int first = (firstWeekday >= 1 && firstWeekday <= 7 ? firstWeekday : 1) - 1;
    return sundayFirst.mid(first) + sundayFirst.mid(0, first);
}

CalendarWeekdayHeader::CalendarWeekdayHeader(int firstWeekday, QWidget *parent)
    : QWidget(parent)
    , m_symbols(symbols(firstWeekday))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize CalendarWeekdayHeader::sizeHint() const
{
    return QSize(int(2 * kSide + 7 * 20), int(std::ceil(QFontMetricsF(symbolFont()).height() + kBottom)));
}

void CalendarWeekdayHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(symbolFont());
    painter.setPen(GlassPainting::white(0.5));
    const qreal cell = (width() - 2 * kSide) / std::max<qsizetype>(1, m_symbols.size());
    const qreal height = QFontMetricsF(symbolFont()).height();
    for (qsizetype i = 0; i < m_symbols.size(); ++i)
        painter.drawText(QRectF(kSide + i * cell, 0, cell, height), Qt::AlignCenter | Qt::TextSingleLine, m_symbols[i]);
}
