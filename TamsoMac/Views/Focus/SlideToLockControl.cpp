#include "TamsoMac/Views/Focus/SlideToLockControl.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Symbol.h"
#include "TamsoMac/Helpers/TextFormat.h"

using GlassPainting::white;
using GlassPainting::withOpacity;

namespace {

constexpr double kDamping = 0.825;
constexpr double kBackResponse = 0.3;
constexpr double kForwardResponse = 0.25;
constexpr double kEpsilon = 0.1;

} // namespace

SlideToLockControl::SlideToLockControl(const QColor &auraColor, qint64 bonusPercent, std::function<bool()> onConfirm,
                                       QWidget *parent)
    : QWidget(parent)
    , m_auraColor(auraColor)
    , m_bonusPercent(bonusPercent)
    , m_onConfirm(std::move(onConfirm))
    , m_spring(kBackResponse, kDamping, kEpsilon)
    , m_ticker(this, std::chrono::milliseconds(16))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(controlHeight);
    m_ticker.setTick([this] { tick(); });
}

void SlideToLockControl::setAuraColor(const QColor &color)
{
    if (m_auraColor == color)
        return;
    m_auraColor = color;
    update();
}

void SlideToLockControl::setBonusPercent(qint64 bonusPercent)
{
    if (m_bonusPercent == bonusPercent)
        return;
    m_bonusPercent = bonusPercent;
    update();
}

qreal SlideToLockControl::progress(qreal dragX, qreal width)
{
    const qreal t = travel(width);
    if (t <= 0)
        return 0;
    return std::clamp(dragX / t, 0.0, 1.0);
}

QString SlideToLockControl::labelText(bool confirmed, qint64 bonusPercent)
{
    if (confirmed)
        return tamsoText(QStringLiteral("locked"));
    if (bonusPercent < 1)
        return tamsoText(QStringLiteral("slide to lock"));
    return tamsoText(QStringLiteral("slide to lock · +%lld% bonus"), bonusPercent);
}

qreal SlideToLockControl::labelOpacity(qreal progress)
{
    return std::max(0.85 - 0.7 * progress, 0.15);
}

qreal SlideToLockControl::dragX() const
{
    return m_spring.value(FrameTicker::monotonicSeconds());
}

QRectF SlideToLockControl::knobRect() const
{
    return QRectF(margin + dragX(), (height() - knobSize) / 2, knobSize, knobSize);
}

QSize SlideToLockControl::sizeHint() const
{
    return QSize(320, controlHeight);
}

QSize SlideToLockControl::minimumSizeHint() const
{
    return QSize(int(knobSize + 2 * margin), controlHeight);
}

void SlideToLockControl::mousePressEvent(QMouseEvent *event)
{
    // Only the knob can be taken; a press on the track does nothing.
    QPainterPath knob;
    knob.addEllipse(knobRect());
    if (event->button() == Qt::LeftButton && knob.contains(event->position())) {
        m_pressAt = event->position();
        m_dragging = false;
    } else {
        // Whatever an earlier gesture left behind ends here: its release would otherwise be this one's.
        cancelGesture();
    }
    event->accept();
}

void SlideToLockControl::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressAt)
        return;
    const QPointF translation = event->position() - *m_pressAt;
    if (!m_dragging && std::hypot(translation.x(), translation.y()) >= dragStartDistance)
        m_dragging = true;
    if (!m_dragging || m_confirmed || !isEnabled())
        return;
    const qreal t = std::max(0.0, travel(width()));
    m_spring.jumpTo(std::min(t, std::max(0.0, translation.x())));
    m_ticker.setRunning(false);
    update();
}

void SlideToLockControl::mouseReleaseEvent(QMouseEvent *)
{
    const bool dragged = m_dragging;
    m_pressAt.reset();
    m_dragging = false;
    if (dragged)
        release();
}

void SlideToLockControl::release()
{
    if (m_confirmed)
        return;
    if (progress(dragX(), width()) < confirmThreshold) {
        springTo(0, kBackResponse);
        return;
    }
    // The owner may rebuild its screen while it answers.
    const QPointer<SlideToLockControl> self(this);
    const bool accepted = m_onConfirm && m_onConfirm();
    if (!self)
        return;
    if (accepted) {
        m_confirmed = true;
        springTo(std::max(0.0, travel(width())), kForwardResponse);
    } else {
        springTo(0, kBackResponse);
    }
}

void SlideToLockControl::springTo(qreal target, double response)
{
    const double now = FrameTicker::monotonicSeconds();
    const double from = m_spring.value(now);
    m_spring = SpringAnimation(response, kDamping, kEpsilon);
    m_spring.jumpTo(from);
    m_spring.animateTo(target, now);
    m_ticker.setRunning(isVisible());
    if (!isVisible())
        m_spring.settle();
    update();
}

void SlideToLockControl::tick()
{
    if (m_spring.isSettled(FrameTicker::monotonicSeconds())) {
        m_spring.settle();
        m_ticker.setRunning(false);
    }
    update();
}

void SlideToLockControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Locked, the knob stays at the end of whatever track there is.
    if (m_confirmed)
        m_spring.jumpTo(std::max(0.0, travel(width())));
}

void SlideToLockControl::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_ticker.setShown(true);
}

void SlideToLockControl::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A disabled widget hears no release of the drag under way.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        cancelGesture();
}

void SlideToLockControl::cancelGesture()
{
    const bool moved = m_dragging;
    m_pressAt.reset();
    m_dragging = false;
    if (moved && !m_confirmed)
        springTo(0, kBackResponse);
}

void SlideToLockControl::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    cancelGesture();
    m_ticker.setShown(false);
    // Nobody sees the rest of a spring.
    m_spring.settle();
    m_ticker.setRunning(false);
}

void SlideToLockControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(disabledOpacity);
    const QRectF area(rect());
    const qreal x = dragX();
    const qreal p = progress(x, area.width());

    painter.fillPath(GlassPainting::capsule(area), white(0.08));
    painter.setPen(QPen(white(0.20), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(GlassPainting::capsule(area.adjusted(0.5, 0.5, -0.5, -0.5)));

    const QRectF fill(area.left(), area.top(), std::min(area.width(), knobSize + 2 * margin + x), area.height());
    painter.fillPath(GlassPainting::capsule(fill), withOpacity(m_auraColor, 0.35));

    const QString label = labelText(m_confirmed, m_bonusPercent);
    painter.setFont(appFont(QStringLiteral("Outfit-SemiBold"), 14));
    painter.setPen(white(labelOpacity(p)));
    painter.drawText(area, Qt::AlignCenter, label);

    const QRectF knob = knobRect();
    QPainterPath circle;
    circle.addEllipse(knob);
    GlassPainting::drawShadow(&painter, circle, {withOpacity(m_auraColor, 0.5), 8, QPointF(0, 2), 0, false});
    painter.fillPath(circle, m_auraColor);
    const qreal side = 16;
    Symbol::paint(&painter, QRectF(knob.center().x() - side / 2, knob.center().y() - side / 2, side, side),
                  m_confirmed ? QStringLiteral("checkmark") : QStringLiteral("lock.fill"), Qt::white);
}
