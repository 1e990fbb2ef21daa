#include "TamsoMac/Views/Onboarding/MacFlowProgressDots.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"

namespace {

// A spring overshoots a little: room for a capsule stretched past its length.
constexpr qreal kSlack = 6;

} // namespace

MacFlowProgressDots::MacFlowProgressDots(int total, int current, QWidget *parent)
    : QWidget(parent)
    , m_total(std::max(0, total))
    , m_current(current)
    , m_ticker(this, std::chrono::milliseconds(16))
{
    setAttribute(Qt::WA_TranslucentBackground);
    for (int i = 0; i < m_total; ++i)
        m_highlight.append(AnimatedValue(i == current ? 1 : 0));
    m_ticker.setTick([this] { tick(); });
    setFixedSize(sizeHint());
}

void MacFlowProgressDots::setCurrent(int current)
{
    if (current == m_current)
        return;
    m_current = current;
    const double now = FrameTicker::monotonicSeconds();
    for (int i = 0; i < m_total; ++i) {
        const double target = i == current ? 1 : 0;
        if (m_highlight[i].target() != target)
            m_highlight[i].spring(target, now, springResponse, springDamping);
    }
    m_ticker.setRunning(true);
    update();
}

MacFlowProgressDots::Capsule MacFlowProgressDots::capsule(bool highlighted)
{
    return highlighted ? Capsule {currentWidth, currentOpacity} : Capsule {otherWidth, otherOpacity};
}

MacFlowProgressDots::Capsule MacFlowProgressDots::capsuleNow(int index) const
{
    if (index < 0 || index >= m_total)
        return {};
    const double h = m_highlight[index].value(FrameTicker::monotonicSeconds());
    return {std::max<qreal>(0, otherWidth + (currentWidth - otherWidth) * h),
            std::clamp<qreal>(otherOpacity + (currentOpacity - otherOpacity) * h, 0, 1)};
}

qreal MacFlowProgressDots::restingWidth(int total)
{
    if (total <= 0)
        return 0;
    return currentWidth + (total - 1) * otherWidth + (total - 1) * spacing;
}

QSize MacFlowProgressDots::sizeHint() const
{
    return QSize(int(std::ceil(restingWidth(m_total) + kSlack)), int(dotHeight));
}

void MacFlowProgressDots::tick()
{
    update();
    const double now = FrameTicker::monotonicSeconds();
    if (std::all_of(m_highlight.cbegin(), m_highlight.cend(),
                    [now](const AnimatedValue &v) { return v.isSettled(now); }))
        m_ticker.setRunning(false);
}

void MacFlowProgressDots::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Laid out from the trailing edge, so the row stays anchored to the corner while capsules spring.
    qreal right = width();
    for (int i = m_total - 1; i >= 0; --i) {
        const Capsule c = capsuleNow(i);
        const QRectF shape(right - c.width, 0, c.width, dotHeight);
        painter.fillPath(GlassPainting::capsule(shape), GlassPainting::white(c.opacity));
        right -= c.width + spacing;
    }
}

void MacFlowProgressDots::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_ticker.setShown(true);
}

void MacFlowProgressDots::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_ticker.setShown(false);
}
