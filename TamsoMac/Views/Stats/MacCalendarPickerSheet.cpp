#include "TamsoMac/Views/Stats/MacCalendarPickerSheet.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/LocalCalendar.h"
#include "TamsoMac/Views/Stats/CalendarMonthPicker.h"
#include "TamsoMac/Views/Stats/MacDayCalendar.h"
#include "TamsoMac/Views/Stats/MacWeekCalendar.h"
#include "platform/Clock.h"

namespace {

// The glass panel behind the calendar.
class GlassPanel final : public QWidget
{
public:
    explicit GlassPanel(QWidget *content, QWidget *parent = nullptr)
        : QWidget(parent)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        GlassPainting::paintFaintGlass(&painter, QRectF(rect()), 24, 0.1, 0.04, 0.1);
    }
};

// "cancel" and "done": a full-width rounded button with centred text.
class SheetButton final : public QAbstractButton
{
public:
    SheetButton(const QString &text, bool primary, QWidget *parent)
        : QAbstractButton(parent)
        , m_primary(primary)
    {
        setText(text);
        setAccessibleName(text);
        setFont(appFont(primary ? QStringLiteral("Outfit-SemiBold") : QStringLiteral("Outfit-Medium"), 14));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        return QSize(int(std::ceil(metrics.horizontalAdvance(text()))) + 20, int(std::ceil(metrics.height())) + 20);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        using namespace GlassPainting;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = continuousRoundedRect(QRectF(rect()), 12);
        QColor fill = m_primary ? QColor(Qt::white) : white(0.08);
        if (isDown())
            fill.setAlphaF(fill.alphaF() * 0.8f);
        painter.fillPath(shape, fill);
        painter.setFont(font());
        painter.setPen(m_primary ? QColor(Qt::black) : white(0.7));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }

private:
    bool m_primary;
};

QString titleKey(ChartsView::Timeframe timeframe)
{
    switch (timeframe) {
    case ChartsView::Timeframe::day:
        return QStringLiteral("select date");
    case ChartsView::Timeframe::week:
        return QStringLiteral("select week");
    case ChartsView::Timeframe::month:
        return QStringLiteral("select month");
    }
    return {};
}

} // namespace

QDateTime MacCalendarPickerSheet::initialDate(const QDateTime &anchor, ChartsView::Timeframe timeframe,
                                              const QDateTime &present)
{
    const QDateTime start = anchor > present ? present : anchor;
    if (timeframe != ChartsView::Timeframe::week)
        return start;
    const std::optional<QDateTime> sunday = MacWeekCalendar::weekChoice(start, LocalCalendar::mondayFirst());
    return sunday ? LocalCalendar::startOfDay(*sunday) : start;
}

QDateTime MacCalendarPickerSheet::chosenAnchor(const QDateTime &tempDate, const QDateTime &present)
{
    return tempDate > present ? present : tempDate;
}

MacCalendarPickerSheet::MacCalendarPickerSheet(const QDateTime &anchor, ChartsView::Timeframe timeframe,
                                               QWidget *parent)
    : Sheet(QSize(width, 480), parent)
    , m_timeframe(timeframe)
    , m_tempDate(initialDate(anchor, timeframe, Clock::current().now()))
    , m_title(
          new PlainLabel(QString(), appFont(QStringLiteral("Outfit-SemiBold"), 16), Qt::white, Qt::AlignHCenter, this))
    , m_cancel(new SheetButton(tamsoText(QStringLiteral("cancel")), false, this))
    , m_done(new SheetButton(tamsoText(QStringLiteral("done")), true, this))
{
    setObjectName(QStringLiteral("MacCalendarPickerSheet"));
    setShowsCloseButton(false);
    setBackgroundColor(QColor::fromRgbF(0.09f, 0.09f, 0.12f));

    m_title->setContentsMargins(0, 18, 0, 0);
    m_title->setText(tamsoText(titleKey(timeframe)));

    QWidget *body = nullptr;
    const LocalCalendar calendar = LocalCalendar::mondayFirst();
    switch (timeframe) {
    case ChartsView::Timeframe::day:
        m_calendar = new MacDayCalendar(m_tempDate, calendar);
        body = m_calendar;
        break;
    case ChartsView::Timeframe::week:
        m_calendar = new MacWeekCalendar(m_tempDate, calendar);
        body = m_calendar;
        break;
    case ChartsView::Timeframe::month:
        m_monthPicker = new CalendarMonthPicker(m_tempDate);
        body = m_monthPicker;
        break;
    }
    if (m_calendar) {
        connect(m_calendar, &MonthGridCalendar::selectedDateChanged, this,
                [this](const QDateTime &date) { m_tempDate = date; });
        connect(m_calendar, &MonthGridCalendar::heightChanged, this, &MacCalendarPickerSheet::fitHeight);
    } else {
        connect(m_monthPicker, &CalendarMonthPicker::dateChanged, this,
                [this](const QDateTime &date) { m_tempDate = date; });
    }

    auto *bodyRow = new QHBoxLayout();
    bodyRow->setContentsMargins(20, 0, 20, 0);
    bodyRow->addWidget(new GlassPanel(body, this));

    auto *buttons = new QHBoxLayout();
    buttons->setContentsMargins(20, 0, 20, 18);
    buttons->setSpacing(12);
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_done, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(m_title);
    layout->addLayout(bodyRow);
    layout->addLayout(buttons);

    connect(m_cancel, &QAbstractButton::clicked, this, &MacCalendarPickerSheet::cancel);
    connect(m_done, &QAbstractButton::clicked, this, &MacCalendarPickerSheet::done);
    fitHeight();
}

QString MacCalendarPickerSheet::title() const
{
    return m_title->text();
}

void MacCalendarPickerSheet::fitHeight()
{
    // The calendar has just changed its rows, but the panel's and the body row's cached size hints
    // still hold its old height until Qt's next layout pass, which would leave the sheet one month
    // behind: a band above a shorter month, a longer one running under the buttons. Dropping the
    // panel's hint and activating the layout (which invalidates every nested layout) makes the height
    // read below the calendar's current one.
    if (m_calendar)
        m_calendar->parentWidget()->updateGeometry();
    layout()->invalidate();
    layout()->activate();
    setSheetSize(QSize(width, layout()->sizeHint().height()));
}

void MacCalendarPickerSheet::done()
{
    emit anchorChosen(chosenAnchor(m_tempDate, Clock::current().now()));
    dismiss();
}

void MacCalendarPickerSheet::cancel()
{
    dismiss();
}

void MacCalendarPickerSheet::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        done();
        event->accept();
        return;
    }
    Sheet::keyPressEvent(event);
}
