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
#include "TamsoMac/Components/Sheet.h"
#include "platform/Scheduler.h"

SheetHost::SheetHost(QWidget *window)
    : QWidget(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("SheetHost"));
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
    window->installEventFilter(this);
    setGeometry(window->rect());
}

SheetHost::~SheetHost()
{
    // The sheets are children and go with the host; none of them reports back to it any more.
    for (Sheet *sheet : findChildren<Sheet *>(QString(), Qt::FindDirectChildrenOnly))
        sheet->m_host = nullptr;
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
                raise();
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
    dropWhatLiesBeneath();
    update();
}

void SheetHost::paintDim(QPainter *painter) const
{
    const QColor dim = QColor::fromRgbF(0, 0, 0, backdropOpacity);
    if (m_backdropCornerRadius <= 0) {
        painter->fillRect(rect(), dim);
        return;
    }
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_backdropCornerRadius, m_backdropCornerRadius);
    painter->fillPath(shape, dim);
}

void SheetHost::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (!m_beneath.isNull()) {
        // Each rectangle of the region on its own: a plain copy, where a clip of many rectangles (the
        // places of animated parts on the sheet) would have Qt go over the whole picture.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect &place : event->region()) {
            painter.setClipRect(place);
            painter.drawImage(QPointF(0, 0), m_beneath);
        }
        return;
    }
    paintDim(&painter);
    if (m_current && !m_capturePosted) {
        // Taken outside of painting, once the window beneath has been drawn as it stands.
        m_capturePosted = true;
        Scheduler::current().post(this, [this] {
            m_capturePosted = false;
            keepWhatLiesBeneath();
        });
    }
}

void SheetHost::keepWhatLiesBeneath()
{
    QWidget *below = parentWidget();
    if (!below || !m_current || !isVisible() || !m_beneath.isNull() || size().isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    QImage beneath(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    beneath.setDevicePixelRatio(ratio);
    beneath.fill(Qt::transparent);
    {
        // The parent and, in stacking order, the siblings under the host, where the host lies.
        QPainter painter(&beneath);
        const QRect area = geometry();
        // Only a window has its background filled on screen; any other widget paints its own.
        below->render(&painter, QPoint(), QRegion(area),
                      below->isWindow() ? QWidget::RenderFlags(QWidget::DrawWindowBackground) : QWidget::RenderFlags());
        for (QObject *object : below->children()) {
            if (object == this)
                break;
            auto *sibling = qobject_cast<QWidget *>(object);
            if (!sibling || !sibling->isVisible() || sibling->isWindow())
                continue;
            const QRect overlap = sibling->geometry() & area;
            if (overlap.isEmpty())
                continue;
            const QRect inSibling = overlap.translated(-sibling->pos());
            sibling->render(&painter, overlap.topLeft() - area.topLeft(), QRegion(inSibling), QWidget::DrawChildren);
        }
        paintDim(&painter);
    }
    m_beneath = beneath;
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    update();
}

void SheetHost::dropWhatLiesBeneath()
{
    if (m_beneath.isNull())
        return;
    m_beneath = QImage();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void SheetHost::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    dropWhatLiesBeneath();
    layoutCurrent();
}

void SheetHost::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FrameTicker::coversChanged();
}

void SheetHost::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    dropWhatLiesBeneath();
    FrameTicker::coversChanged();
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
    raise();
    m_current->show();
    m_current->setFocus(Qt::OtherFocusReason);
}

void SheetHost::layoutCurrent()
{
    if (m_current)
        m_current->setGeometry(panelGeometry(size(), m_current->sheetSize()));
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
