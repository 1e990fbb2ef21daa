#include "TamsoMac/Views/Onboarding/MacIntroSceneWidget.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QRegion>

#include <algorithm>

namespace {

// Entrances are short; they get smooth frames while they run and none afterwards.
constexpr std::chrono::milliseconds kFrameInterval {16};

} // namespace

MacIntroSceneWidget::MacIntroSceneWidget(QWidget *parent)
    : QWidget(parent)
    , m_ticker(this, kFrameInterval)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_ticker.setTick([this] { tick(); });
}

MacIntroSceneWidget::~MacIntroSceneWidget() = default;

qreal MacIntroSceneWidget::centredTop(qreal room, qreal contentHeight)
{
    return std::max<qreal>(0, (room - contentHeight) / 2);
}

void MacIntroSceneWidget::setFadeOpacity(QWidget *widget, qreal opacity)
{
    if (!widget)
        return;
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

void MacIntroSceneWidget::setBottomButton(QAbstractButton *button, Action action)
{
    m_bottomButton = button;
    connect(button, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

qreal MacIntroSceneWidget::placeBottomButton()
{
    if (!m_bottomButton)
        return height();
    const QSize size = m_bottomButton->sizeHint();
    const qreal top = height() - bottomButtonPadding - size.height();
    m_bottomButton->setGeometry(QRect(QPoint((width() - size.width()) / 2, int(top)), size));
    return top;
}

void MacIntroSceneWidget::animate(AnimatedValue &value, double target, double duration, AnimatedValue::Curve curve,
                                  double delay)
{
    value.animate(target, now(), duration, curve, delay);
    watch(value);
}

void MacIntroSceneWidget::spring(AnimatedValue &value, double target, double response, double dampingFraction,
                                 double delay)
{
    value.spring(target, now(), response, dampingFraction, delay);
    watch(value);
}

ScheduledTask MacIntroSceneWidget::after(double seconds, std::function<void()> job)
{
    const auto delay = std::chrono::milliseconds(qRound64(seconds * 1000));
    return Scheduler::current().after(delay, this, std::move(job));
}

QRect MacIntroSceneWidget::animatedArea(const AnimatedValue *) const
{
    return rect();
}

QRect MacIntroSceneWidget::around(const QRectF &rect, qreal margin)
{
    return rect.adjusted(-margin, -margin, margin, margin).toAlignedRect();
}

void MacIntroSceneWidget::watch(AnimatedValue &value)
{
    if (!m_moving.contains(&value))
        m_moving.append(&value);
    m_ticker.setRunning(true);
    animationFrame();
    update(animatedArea(&value));
}

void MacIntroSceneWidget::tick()
{
    animationFrame();
    QRegion dirty;
    for (const AnimatedValue *value : std::as_const(m_moving))
        dirty += animatedArea(value);
    update(dirty);
    const double moment = now();
    m_moving.removeIf([moment](const AnimatedValue *value) { return value->isSettled(moment); });
    if (m_moving.isEmpty())
        m_ticker.setRunning(false);
}

void MacIntroSceneWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_ticker.setShown(true);
    if (!m_appeared) {
        m_appeared = true;
        runEntrance();
    }
}

void MacIntroSceneWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_ticker.setShown(false);
}

void MacIntroSceneWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}
