#include "TamsoMac/Components/SheetHost.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <utility>

#include "TamsoMac/Components/FrameTicker.h"
#include "TamsoMac/Components/PaintingThreads.h"
#include "TamsoMac/Components/Sheet.h"
#include "platform/Scheduler.h"

namespace {

// Lies under a sheet's panel, where the panel hides the window completely. It is opaque to Qt, so Qt
// paints nothing of the window beneath it: neither what moves on the sheet repaints the window there,
// nor does what changes there repaint the sheet.
class SheetPlate final : public QWidget
{
public:
    explicit SheetPlate(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("SheetPlate"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The panel is drawn over all of it; the plate only keeps what was there before defined.
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect &place : event->region()) {
            for (const QRect &band : PaintingThreads::bands(place, devicePixelRatioF()))
                painter.fillRect(band, Qt::black);
        }
    }
};

} // namespace

SheetHost::SheetHost(QWidget *window)
    : QWidget(window)
    , m_window(window)
    , m_plate(new SheetPlate(window))
{
    setObjectName(QStringLiteral("SheetHost"));
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
    m_plate->stackUnder(this);
    window->installEventFilter(this);
    setGeometry(window->rect());
}

SheetHost::~SheetHost()
{
    // The sheets are children and go with the host; none of them reports back to it any more.
    for (Sheet *sheet : findChildren<Sheet *>(QString(), Qt::FindDirectChildrenOnly))
        sheet->m_host = nullptr;
    delete m_plate;
}

SheetHost *SheetHost::of(QWidget *widget)
{
    QWidget *window = widget->window();
    if (auto *host = window->findChild<SheetHost *>(QStringLiteral("SheetHost"), Qt::FindDirectChildrenOnly))
        return host;
    return new SheetHost(window);
}

void SheetHost::present(Sheet *sheet)
{
    if (!sheet || sheet == m_current || m_queue.contains(sheet))
        return;
    sheet->setParent(this);
    sheet->m_host = this;
    sheet->hide();
    m_queue.append(sheet);
    showNext();
}

void SheetHost::replace(Sheet *older, Sheet *sheet)
{
    if (!sheet)
        return;
    if (older && older == m_current) {
        sheet->setParent(this);
        sheet->m_host = this;
        sheet->hide();
        m_queue.prepend(sheet);
        older->dismiss();
        return;
    }
    const qsizetype at = older ? m_queue.indexOf(older) : -1;
    if (at < 0) {
        present(sheet);
        return;
    }
    sheet->setParent(this);
    sheet->m_host = this;
    sheet->hide();
    m_queue[at] = sheet;
    older->m_host = nullptr;
    older->dismiss();
}

QList<Sheet *> SheetHost::queuedSheets() const
{
    QList<Sheet *> sheets;
    for (const QPointer<Sheet> &sheet : m_queue) {
        if (sheet)
            sheets.append(sheet);
    }
    return sheets;
}

QRect SheetHost::panelGeometry(const QSize &hostSize, const QSize &sheetSize)
{
    const int width = std::max(0, std::min(sheetSize.width(), hostSize.width() - 2 * margin));
    const int height = std::max(0, std::min(sheetSize.height(), hostSize.height() - 2 * margin));
    return QRect((hostSize.width() - width) / 2, (hostSize.height() - height) / 2, width, height);
}

bool SheetHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Resize:
            setGeometry(m_window->rect());
            break;
        case QEvent::ChildAdded:
            // A page added after the host would cover it.
            if (isVisible())
                raiseOverWindow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SheetHost::setBackdropCornerRadius(qreal radius)
{
    m_backdropCornerRadius = radius;
    update();
}

QRegion SheetHost::hiddenRegion() const
{
    if (!m_plate || m_plate->isHidden())
        return QRegion();
    return m_plate->mask().translated(m_plate->pos());
}

void SheetHost::paintDim(QPainter *painter, const QRegion &region) const
{
    const QColor dim = QColor::fromRgbF(0, 0, 0, backdropOpacity);
    if (m_backdropCornerRadius <= 0) {
        // Rectangle by rectangle, band by band: each fill stays plain and on the painting thread, where
        // a clip of many rectangles or a hand-off to Qt's fill thread costs more than the fill.
        for (const QRect &place : region) {
            for (const QRect &band : PaintingThreads::bands(place, devicePixelRatioF()))
                painter->fillRect(band, dim);
        }
        return;
    }
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setClipRegion(region);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_backdropCornerRadius, m_backdropCornerRadius);
    painter->fillPath(shape, dim);
}

void SheetHost::paintEvent(QPaintEvent *event)
{
    // Under the panel nothing of the window shows: no dim is needed there.
    QPainter painter(this);
    paintDim(&painter, event->region() - hiddenRegion().translated(-pos()));
}

void SheetHost::placePlate()
{
    if (m_plate) {
        const QRegion hidden
            = isVisible() && m_current && m_current->isVisible() ? m_current->opaqueRegion() : QRegion();
        if (hidden.isEmpty()) {
            m_plate->hide();
        } else {
            m_plate->setGeometry(m_current->geometry().translated(pos()));
            m_plate->setMask(hidden);
            m_plate->stackUnder(this);
            m_plate->show();
        }
    }
    // Frames of what the panel hides whole wait; the rest go on. Once more after this turn, when the
    // window's layouts have placed what lies beneath.
    FrameTicker::coversChanged();
    m_coversTask.cancel();
    m_coversTask = Scheduler::current().post(this, [] { FrameTicker::coversChanged(); });
}

void SheetHost::raiseOverWindow()
{
    if (m_plate)
        m_plate->raise();
    raise();
}

void SheetHost::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutCurrent();
}

void SheetHost::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placePlate();
}

void SheetHost::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    placePlate();
}

void SheetHost::mousePressEvent(QMouseEvent *event)
{
    // The backdrop is no way out: a click beside the sheet does nothing, as on the desktop's sheets.
    event->accept();
}

void SheetHost::sheetDismissed(Sheet *sheet)
{
    m_queue.removeAll(sheet);
    if (m_current == sheet) {
        m_current = nullptr;
        showNext();
    }
}

void SheetHost::showNext()
{
    if (m_current)
        return;
    while (!m_queue.isEmpty() && !m_current)
        m_current = m_queue.takeFirst();
    if (!m_current) {
        hide();
        restoreWindow();
        return;
    }
    growWindowFor(m_current->sheetSize());
    setGeometry(m_window ? m_window->rect() : geometry());
    layoutCurrent();
    show();
    raiseOverWindow();
    m_current->show();
    placePlate();
    m_current->setFocus(Qt::OtherFocusReason);
}

void SheetHost::layoutCurrent()
{
    if (!m_current)
        return;
    m_current->setGeometry(panelGeometry(size(), m_current->sheetSize()));
    if (isVisible())
        placePlate();
}

void SheetHost::growWindowFor(const QSize &sheetSize)
{
    // A sheet taller or wider than the window makes the window grow, as far as the screen allows,
    // rather than squeezing the sheet's content.
    if (!m_window || !m_window->isWindow())
        return;
    const QSize wanted = sheetSize + QSize(2 * margin, 2 * margin);
    QSize target = m_window->size().expandedTo(wanted);
    if (const QScreen *screen = m_window->screen())
        target = target.boundedTo(screen->availableGeometry().size()).expandedTo(m_window->size());
    if (target == m_window->size())
        return;
    if (!m_windowBeforeGrowth)
        m_windowBeforeGrowth = QRect(m_window->pos(), m_window->size());
    m_window->resize(target);
    m_grownWindowSize = m_window->size();
}

void SheetHost::restoreWindow()
{
    const std::optional<QRect> before = std::exchange(m_windowBeforeGrowth, std::nullopt);
    if (!before || !m_window)
        return;
    // A window the user resized, maximised or made full screen meanwhile keeps what the user chose.
    if (m_window->size() != m_grownWindowSize
        || (m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    m_window->resize(before->size());
    m_window->move(before->topLeft());
}
