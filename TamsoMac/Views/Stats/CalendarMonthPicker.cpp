#include "TamsoMac/Views/Stats/CalendarMonthPicker.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/DateText.h"
#include "TamsoMac/Helpers/LocalCalendar.h"
#include "TamsoMac/Views/Stats/ChevronButton.h"
#include "platform/Clock.h"

namespace {

constexpr qreal kSide = 20;
constexpr qreal kTop = 16;
constexpr qreal kYearRow = 44;
constexpr qreal kGap = 20;
constexpr qreal kBottom = 20;

} // namespace

bool CalendarMonthPicker::canGoToNextYear(const QDateTime &date, const QDateTime &present)
{
    return LocalCalendar::localDate(date).year() < LocalCalendar::localDate(present).year();
}

bool CalendarMonthPicker::isMonthDisabled(int displayedYear, int month, const QDateTime &present)
{
    const QDate today = LocalCalendar::localDate(present);
    return displayedYear > today.year() || (displayedYear == today.year() && month > today.month());
}

std::optional<QDateTime> CalendarMonthPicker::monthChoice(int year, int month)
{
    return LocalCalendar::firstOfMonth(year, month);
}

CalendarMonthPicker::CalendarMonthPicker(const QDateTime &date, QWidget *parent)
    : QWidget(parent)
    , m_date(date)
    , m_previous(new ChevronButton(QStringLiteral("chevron.left"), tamsoText(QStringLiteral("previous year")), this))
    , m_next(new ChevronButton(QStringLiteral("chevron.right"), tamsoText(QStringLiteral("next year")), this))
    , m_ticker(this, std::chrono::milliseconds(16))
{
    for (int i = 0; i < 12; ++i)
        m_emphasis.append(SpringAnimation(springResponse, springDamping, 0.001));
    m_ticker.setTick([this] {
        const double t = FrameTicker::monotonicSeconds();
        bool settled = true;
        for (const SpringAnimation &spring : std::as_const(m_emphasis))
            settled = settled && spring.isSettled(t);
        if (settled) {
            for (SpringAnimation &spring : m_emphasis)
                spring.settle();
            m_ticker.setRunning(false);
        }
        update();
    });
    connect(m_previous, &QAbstractButton::clicked, this, &CalendarMonthPicker::previousYear);
    connect(m_next, &QAbstractButton::clicked, this, &CalendarMonthPicker::nextYear);
    setDate(date);
    syncEmphasis(false);
}

int CalendarMonthPicker::displayedYear() const
{
    return LocalCalendar::localDate(m_date).year();
}

bool CalendarMonthPicker::isSelected(int monthIndex) const
{
    return LocalCalendar::localDate(m_date).month() == monthIndex + 1;
}

bool CalendarMonthPicker::isDisabled(int monthIndex) const
{
    return isMonthDisabled(displayedYear(), monthIndex + 1, Clock::current().now());
}

void CalendarMonthPicker::setDate(const QDateTime &date)
{
    m_date = date;
    m_next->setEnabled(canGoToNextYear(m_date, Clock::current().now()));
    syncEmphasis(isVisible());
    update();
    emit dateChanged(date);
}

void CalendarMonthPicker::syncEmphasis(bool animated)
{
    const double t = FrameTicker::monotonicSeconds();
    for (int i = 0; i < 12; ++i) {
        const double target = isSelected(i) && !isDisabled(i) ? 1 : 0;
        if (animated)
            m_emphasis[i].animateTo(target, t);
        else
            m_emphasis[i].jumpTo(target);
    }
    m_ticker.setRunning(animated);
}

void CalendarMonthPicker::previousYear()
{
    if (const std::optional<QDateTime> date = LocalCalendar::addingYears(m_date, -1))
        setDate(*date);
}

void CalendarMonthPicker::nextYear()
{
    if (!canGoToNextYear(m_date, Clock::current().now()))
        return;
    if (const std::optional<QDateTime> date = LocalCalendar::addingYears(m_date, 1))
        setDate(*date);
}

void CalendarMonthPicker::clickMonth(int monthIndex)
{
    if (monthIndex < 0 || monthIndex > 11 || isDisabled(monthIndex))
        return;
    if (const std::optional<QDateTime> date = monthChoice(displayedYear(), monthIndex + 1))
        setDate(*date);
}

qreal CalendarMonthPicker::gridTop() const
{
    return kTop + kYearRow + kGap;
}

QRectF CalendarMonthPicker::cellRect(int monthIndex) const
{
    const qreal column = std::max<qreal>(0, (width() - 2 * kSide - 2 * columnSpacing) / 3);
    const int row = monthIndex / 3;
    const int col = monthIndex % 3;
    return QRectF(kSide + col * (column + columnSpacing), gridTop() + row * (cellHeight + rowSpacing), column,
                  cellHeight);
}

QSize CalendarMonthPicker::sizeHint() const
{
    const qreal height = gridTop() + 4 * cellHeight + 3 * rowSpacing + kBottom;
    return QSize(340, int(std::ceil(height)));
}

std::optional<int> CalendarMonthPicker::monthAt(const QPointF &point) const
{
    for (int i = 0; i < 12; ++i) {
        if (cellRect(i).contains(point))
            return i;
    }
    return std::nullopt;
}

void CalendarMonthPicker::placeButtons()
{
    m_previous->move(int(kSide), int(kTop));
    m_next->move(int(width() - kSide - m_next->width()), int(kTop));
}

void CalendarMonthPicker::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeButtons();
}

void CalendarMonthPicker::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_ticker.setShown(true);
}

void CalendarMonthPicker::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_ticker.setShown(false);
    syncEmphasis(false);
}

void CalendarMonthPicker::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = monthAt(event->position());
    event->accept();
}

void CalendarMonthPicker::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const std::optional<int> pressed = m_pressed;
    m_pressed.reset();
    if (pressed && monthAt(event->position()) == pressed)
        clickMonth(*pressed);
}

void CalendarMonthPicker::paintEvent(QPaintEvent *)
{
    using namespace GlassPainting;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QString year = QString::number(displayedYear());
    painter.setFont(appFont(QStringLiteral("Outfit-SemiBold"), 18));
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, kTop, width(), kYearRow), Qt::AlignCenter | Qt::TextSingleLine, year);

    const double t = FrameTicker::monotonicSeconds();
    const QFont nameFont = appFont(QStringLiteral("Outfit-Medium"), 16);
    const QFont yearFont = appFont(QStringLiteral("Outfit-Regular"), 12);
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF yearMetrics(yearFont);
    for (int i = 0; i < 12; ++i) {
        const QRectF cell = cellRect(i);
        const bool disabled = isDisabled(i);
        const bool selected = isSelected(i) && !disabled;
        const qreal emphasis = m_emphasis[i].value(t);
        const qreal scale = 1 + 0.05 * emphasis;
        painter.save();
        painter.translate(cell.center());
        painter.scale(scale, scale);
        painter.translate(-cell.center());
        const QPainterPath shape = continuousRoundedRect(cell.adjusted(1, 1, -1, -1), 12);
        painter.fillPath(shape, white(selected ? 0.3 : 0.1));
        if (selected)
            painter.strokePath(shape, QPen(white(0.8), 2));
        const qreal block = nameMetrics.height() + 8 + yearMetrics.height();
        const qreal top = cell.center().y() - block / 2;
        painter.setFont(nameFont);
        painter.setPen(disabled ? white(0.35) : QColor(Qt::white));
        painter.drawText(QRectF(cell.left(), top, cell.width(), nameMetrics.height()),
                         Qt::AlignCenter | Qt::TextSingleLine, DateText::lowered(DateText::shortMonthName(i + 1)));
        painter.setFont(yearFont);
        painter.setPen(white(disabled ? 0.35 : 0.8));
        painter.drawText(QRectF(cell.left(), top + nameMetrics.height() + 8, cell.width(), yearMetrics.height()),
                         Qt::AlignCenter | Qt::TextSingleLine, year);
        painter.restore();
    }
}
