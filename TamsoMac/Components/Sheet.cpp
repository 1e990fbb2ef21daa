#include "TamsoMac/Components/Sheet.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Helpers/Bundle.h"

namespace {

constexpr int kCloseSide = 28;
constexpr int kCloseInset = 14;

// A round button with a cross: the standard way out of a sheet.
class SheetCloseButton final : public QAbstractButton
{
public:
    explicit SheetCloseButton(QWidget *parent)
        : QAbstractButton(parent)
    {
        setFixedSize(kCloseSide, kCloseSide);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(tamsoText(QStringLiteral("close")));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(1, 1, 1, isDown() ? 0.22 : (underMouse() ? 0.18 : 0.12)));
        painter.drawEllipse(QRectF(rect()));
        QPen pen(QColor::fromRgbF(1, 1, 1, 0.85), 1.8);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        const QPointF c = QRectF(rect()).center();
        const qreal arm = 4.5;
        painter.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
        painter.drawLine(c + QPointF(-arm, arm), c + QPointF(arm, -arm));
    }
};

} // namespace

Sheet::Sheet(const QSize &size, QWidget *parent)
    : QWidget(parent)
    , m_sheetSize(size)
    , m_backgroundColor(QColor::fromRgbF(0.07f, 0.08f, 0.12f))
    , m_closeButton(new SheetCloseButton(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StyledBackground, false);
    resize(size);
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] {
        if (m_dismissible)
            dismiss();
    });
    placeCloseButton();
}

Sheet::Sheet(QWidget *content, const QSize &size, QWidget *parent)
    : Sheet(size, parent)
{
    m_content = content;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    placeCloseButton();
}

Sheet *Sheet::of(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *sheet = qobject_cast<Sheet *>(w))
            return sheet;
    }
    return nullptr;
}

Sheet::~Sheet()
{
    // Deleted without a dismissal (its window went away): the host must not keep showing it.
    if (!m_dismissed && m_host)
        m_host->sheetDismissed(this);
}

void Sheet::setSheetSize(const QSize &size)
{
    if (size == m_sheetSize)
        return;
    m_sheetSize = size;
    if (m_host && m_host->currentSheet() == this) {
        m_host->growWindowFor(size);
        m_host->layoutCurrent();
    } else {
        resize(size);
    }
}

void Sheet::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    m_backing.invalidate();
    update();
    if (isPresented())
        m_host->placePlate();
}

QRegion Sheet::opaqueRegion() const
{
    if (m_backgroundColor.alpha() < 255)
        return QRegion();
    // The backing's rounded rectangle, drawn half a pixel inside the edge, taken one more pixel in so
    // that no antialiased pixel counts: a pixel is whole when its corner farthest from the middle lies
    // inside the corner's curve.
    const qreal inset = 1.5;
    const qreal radius = cornerRadius - 1;
    const qreal centre = inset + radius;
    const int w = width();
    const int h = height();
    const int curved = int(std::ceil(centre));
    if (w <= 2 * curved || h <= 2 * curved)
        return QRegion();
    QRegion region(QRect(int(std::ceil(inset)), curved, w - 2 * int(std::ceil(inset)), h - 2 * curved));
    for (int y = int(std::ceil(inset)); y < curved; ++y) {
        const qreal dy = centre - y;
        if (dy > radius)
            continue;
        const int x = int(std::ceil(centre - std::sqrt(radius * radius - dy * dy)));
        region += QRect(x, y, w - 2 * x, 1);
        region += QRect(x, h - 1 - y, w - 2 * x, 1);
    }
    return region;
}

void Sheet::setDismissible(bool dismissible)
{
    m_dismissible = dismissible;
    m_closeButton->setVisible(m_dismissible && m_showsCloseButton);
}

void Sheet::setShowsCloseButton(bool shows)
{
    m_showsCloseButton = shows;
    m_closeButton->setVisible(m_dismissible && m_showsCloseButton);
}

void Sheet::dismiss()
{
    if (m_dismissed)
        return;
    m_dismissed = true;
    hide();
    emit dismissed();
    if (m_host)
        m_host->sheetDismissed(this);
    deleteLater();
}

bool Sheet::isPresented() const
{
    return m_host && m_host->currentSheet() == this;
}

void Sheet::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    m_backing.paint(&painter, size(), event->region(), [this](QPainter *backing) {
        backing->setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        shape.addRoundedRect(r, cornerRadius, cornerRadius);
        backing->fillPath(shape, m_backgroundColor);
        backing->setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.10), 1));
        backing->drawPath(shape);
    });
}

void Sheet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCloseButton();
}

void Sheet::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_dismissible)
            dismiss();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Sheet::placeCloseButton()
{
    m_closeButton->move(width() - kCloseInset - kCloseSide, kCloseInset);
    m_closeButton->raise();
}
