#include "TamsoMac/Views/Stats/ChartsHeader.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/NumberFormat.h"
#include "TamsoMac/Helpers/Symbol.h"
#include "TamsoMac/Helpers/TabularDigits.h"

namespace {

constexpr qreal kTabUnderlineWidth = 25;
constexpr qreal kTabUnderlineHeight = 2;
constexpr qreal kTabGap = 4;
constexpr qreal kPillPadX = 12;
constexpr qreal kPillPadY = 6;
constexpr qreal kPillSymbol = 14;
constexpr qreal kPillGap = 4;
constexpr qreal kCalendarSide = 28;
constexpr qreal kCalendarSymbol = 20;

QFont tabFont()
{
    return appFont(QStringLiteral("Outfit-Medium"), 16);
}

QFont balanceFont()
{
    return appFont(QStringLiteral("Outfit-SemiBold"), 14);
}

QString tabText(ChartsView::Timeframe timeframe)
{
    return tamsoText(ChartsView::rawValue(timeframe));
}

} // namespace

ChartsHeader::ChartsHeader(QWidget *parent)
    : QWidget(parent)
    , m_auraColor(AppColors::brandPrimary())
    , m_ticker(this, std::chrono::milliseconds(16))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::ArrowCursor);
    setMouseTracking(false);
    m_ticker.setTick([this] {
        if (fadeProgress() >= 1)
            m_ticker.setRunning(false);
        update();
    });
    relayout();
}

void ChartsHeader::setTimeframe(ChartsView::Timeframe timeframe, bool animated)
{
    if (timeframe == m_timeframe)
        return;
    m_previous = m_timeframe;
    m_timeframe = timeframe;
    m_fadeStart = animated && isVisible() ? FrameTicker::monotonicSeconds() : -tabFadeSeconds;
    m_ticker.setRunning(animated && isVisible());
    update();
}

void ChartsHeader::setBalance(qint64 balance)
{
    if (balance == m_balance)
        return;
    m_balance = balance;
    relayout();
    update();
}

void ChartsHeader::setAuraColor(const QColor &color)
{
    m_auraColor = color;
    update();
}

QString ChartsHeader::balanceText() const
{
    return thinSpaced(m_balance);
}

QRectF ChartsHeader::tabRect(ChartsView::Timeframe timeframe) const
{
    return m_tabs[int(timeframe)];
}

QRectF ChartsHeader::balanceRect() const
{
    return m_balanceRect;
}

QRectF ChartsHeader::calendarRect() const
{
    return m_calendarRect;
}

qreal ChartsHeader::fadeProgress() const
{
    const double t = (FrameTicker::monotonicSeconds() - m_fadeStart) / tabFadeSeconds;
    return QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(std::clamp(t, 0.0, 1.0));
}

QSize ChartsHeader::sizeHint() const
{
    const QSize minimum = minimumSizeHint();
    return QSize(std::max(minimum.width(), 600), minimum.height());
}

QSize ChartsHeader::minimumSizeHint() const
{
    const QFontMetricsF tabs(tabFont());
    qreal width = 0;
    for (ChartsView::Timeframe timeframe : ChartsView::allTimeframes())
        width += std::max(kTabUnderlineWidth, tabs.horizontalAdvance(tabText(timeframe))) + spacing;
    const QFontMetricsF balance(balanceFont());
    const qreal pillWidth
        = kPillPadX + kPillSymbol + kPillGap + TabularDigits::width(balance, balanceText()) + kPillPadX;
    width += spacing + pillWidth + spacing + kCalendarSide;
    const qreal height = std::max({tabs.height() + kTabGap + kTabUnderlineHeight,
                                   kPillPadY + std::max(kPillSymbol, balance.height()) + kPillPadY, kCalendarSide});
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void ChartsHeader::relayout()
{
    const qreal rowHeight = minimumSizeHint().height();
    const qreal top = std::max<qreal>(0, (height() - rowHeight) / 2);
    const QFontMetricsF tabs(tabFont());
    const qreal tabHeight = tabs.height() + kTabGap + kTabUnderlineHeight;
    qreal x = 0;
    for (ChartsView::Timeframe timeframe : ChartsView::allTimeframes()) {
        const qreal w = std::max(kTabUnderlineWidth, tabs.horizontalAdvance(tabText(timeframe)));
        m_tabs[int(timeframe)] = QRectF(x, top + (rowHeight - tabHeight) / 2, w, tabHeight);
        x += w + spacing;
    }
    m_calendarRect
        = QRectF(width() - kCalendarSide, top + (rowHeight - kCalendarSide) / 2, kCalendarSide, kCalendarSide);
    const QFontMetricsF balance(balanceFont());
    const qreal pillWidth
        = kPillPadX + kPillSymbol + kPillGap + TabularDigits::width(balance, balanceText()) + kPillPadX;
    const qreal pillHeight = kPillPadY + std::max(kPillSymbol, balance.height()) + kPillPadY;
    m_balanceRect = QRectF(m_calendarRect.left() - spacing - pillWidth, top + (rowHeight - pillHeight) / 2, pillWidth,
                           pillHeight);
    updateGeometry();
}

ChartsHeader::Target ChartsHeader::targetAt(const QPointF &point) const
{
    for (ChartsView::Timeframe timeframe : ChartsView::allTimeframes()) {
        if (m_tabs[int(timeframe)].contains(point))
            return Target(int(Target::day) + int(timeframe));
    }
    if (GlassPainting::continuousRoundedRect(m_balanceRect, 16).contains(point))
        return Target::balance;
    if (m_calendarRect.contains(point))
        return Target::calendar;
    return Target::none;
}

void ChartsHeader::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = targetAt(event->position());
    event->accept();
}

void ChartsHeader::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const Target pressed = m_pressed;
    m_pressed = Target::none;
    if (pressed == Target::none || targetAt(event->position()) != pressed)
        return;
    switch (pressed) {
    case Target::day:
    case Target::week:
    case Target::month:
        emit timeframeActivated(ChartsView::Timeframe(int(pressed) - int(Target::day)));
        break;
    case Target::balance:
        emit balanceClicked();
        break;
    case Target::calendar:
        emit calendarClicked();
        break;
    case Target::none:
        break;
    }
}

void ChartsHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ChartsHeader::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_ticker.setShown(true);
}

void ChartsHeader::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_ticker.setShown(false);
    m_fadeStart = -tabFadeSeconds;
    m_ticker.setRunning(false);
}

void ChartsHeader::paintEvent(QPaintEvent *)
{
    using namespace GlassPainting;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const qreal t = fadeProgress();
    const QColor gray = AppColors::systemGray();
    const QFontMetricsF tabs(tabFont());
    painter.setFont(tabFont());
    for (ChartsView::Timeframe timeframe : ChartsView::allTimeframes()) {
        // 1 for the current tab, 0 for the others; the tab left and the tab chosen cross over.
        qreal emphasis = timeframe == m_timeframe ? 1.0 : 0.0;
        if (m_previous != m_timeframe && t < 1) {
            if (timeframe == m_timeframe)
                emphasis = t;
            else if (timeframe == m_previous)
                emphasis = 1 - t;
        }
        const QRectF tab = m_tabs[int(timeframe)];
        painter.setPen(white(0.55 + 0.45 * emphasis));
        painter.drawText(QRectF(tab.left(), tab.top(), tab.width(), tabs.height()),
                         Qt::AlignCenter | Qt::TextSingleLine, tabText(timeframe));
        const QRectF underline(tab.center().x() - kTabUnderlineWidth / 2, tab.bottom() - kTabUnderlineHeight,
                               kTabUnderlineWidth, kTabUnderlineHeight);
        // From clear to gray: the same colour with its opacity rising.
        painter.fillRect(underline, GlassPainting::withOpacity(gray, emphasis));
    }

    // The balance pill.
    const QPainterPath pill = continuousRoundedRect(m_balanceRect, 16);
    painter.fillPath(pill, white(0.1));
    const QRectF inner = m_balanceRect.adjusted(kPillPadX, kPillPadY, -kPillPadX, -kPillPadY);
    Symbol::paint(&painter, QRectF(inner.left(), inner.center().y() - kPillSymbol / 2, kPillSymbol, kPillSymbol),
                  QStringLiteral("pause.circle"), m_auraColor);
    const QFontMetricsF balance(balanceFont());
    painter.setFont(balanceFont());
    painter.setPen(Qt::white);
    TabularDigits::draw(
        painter, balance,
        QPointF(inner.left() + kPillSymbol + kPillGap, inner.center().y() - balance.height() / 2 + balance.ascent()),
        balanceText());

    // The calendar button.
    Symbol::paint(&painter,
                  QRectF(m_calendarRect.center() - QPointF(kCalendarSymbol / 2, kCalendarSymbol / 2),
                         QSizeF(kCalendarSymbol, kCalendarSymbol)),
                  QStringLiteral("calendar"), Qt::white);
}
