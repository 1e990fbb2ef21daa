#include "TamsoMac/Views/Shield/ShieldIconBlock.h"

#include <QEasingCurve>
#include <QLayout>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/Symbol.h"
#include "TamsoMac/Views/Shield/ShieldCardModel.h"

using GlassPainting::withOpacity;

namespace {

constexpr int kInnerRing = 120;
constexpr int kIconSide = 56;
constexpr int kBadgeSymbol = 14;
constexpr int kBadgePadding = 5;
constexpr int kModeSymbol = 40;
// One breath of the ring: out in 1.5 s, back in 1.5 s.
constexpr double kPulseCycleSeconds = 3.0;
constexpr qreal kOuterRingPen = 3;
constexpr qreal kPulseGrowth = 0.15;

} // namespace

// The pulse over a card that stands still, in the window itself.
class ShieldPulseLayer final : public QWidget
{
public:
    ShieldPulseLayer(ShieldIconBlock *block, QWidget *window)
        : QWidget(window)
        , m_block(block)
    {
        // It covers what is beneath it with the picture of it: Qt paints nothing under the layer.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        if (m_block)
            m_block->paintLayer(&painter, pos(), event->region());
    }

private:
    QPointer<ShieldIconBlock> m_block;
};

ShieldIconBlock::ShieldIconBlock(const ShieldCardModel &model, QWidget *parent)
    : QWidget(parent)
    , m_icon(model.content().appIcon)
    , m_aura(model.content().auraColor)
    , m_modeColor(model.modeColor())
    , m_hard(model.content().mode == FocusMode::hard)
    , m_modeSymbol(model.modeSymbol())
    , m_badgeSymbol(model.badgeSymbol())
    , m_pulseFrames(std::make_unique<FrameTicker>(this, pulseFrameInterval))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
    m_pulseFrames->setTick([this] {
        // Before the card stands still the ring moves with the whole block; after, only its band.
        if (keepsStill())
            m_layer->update(pulseRegion());
        else
            update();
    });
    m_pulseFrames->setRunning(true);
}

ShieldIconBlock::~ShieldIconBlock()
{
    dropStill();
}

QSize ShieldIconBlock::sizeHint() const
{
    return QSize(ringSide + 2 * overflow, ringSide + 2 * overflow);
}

qreal ShieldIconBlock::pulse() const
{
    // Out and back with ease-in-out each way, from the moment the block showed.
    const double elapsed = std::max(0.0, FrameTicker::monotonicSeconds() - m_pulseStart);
    const double t = std::fmod(elapsed, kPulseCycleSeconds) / kPulseCycleSeconds;
    const double phase = t < 0.5 ? 2 * t : 2 - 2 * t;
    return QEasingCurve(QEasingCurve::InOutSine).valueForProgress(phase);
}

void ShieldIconBlock::setScale(qreal scale)
{
    if (scale != m_scale)
        dropStill();
    m_scale = scale;
    update();
}

void ShieldIconBlock::settle()
{
    m_settled = true;
    dropStill();
    m_stillTask.cancel();
    m_stillTask = Scheduler::current().post(this, [this] { takeStill(); });
}

void ShieldIconBlock::showEvent(QShowEvent *)
{
    m_pulseStart = FrameTicker::monotonicSeconds();
    m_pulseFrames->setShown(true);
    if (m_settled)
        settle();
}

void ShieldIconBlock::hideEvent(QHideEvent *)
{
    m_pulseFrames->setShown(false);
    m_stillTask.cancel();
    dropStill();
}

void ShieldIconBlock::moveEvent(QMoveEvent *)
{
    if (keepsStill())
        settle();
}

void ShieldIconBlock::resizeEvent(QResizeEvent *)
{
    if (keepsStill())
        settle();
}

QPoint ShieldIconBlock::placeInWindow() const
{
    return mapTo(window(), QPoint(0, 0));
}

void ShieldIconBlock::takeStill()
{
    // A picture taken while updates are held back (a window made ready out of sight) could miss
    // what is beneath: the block is then drawn whole, as before its card stood still.
    if (!isVisible() || !updatesEnabled() || m_scale != 1.0)
        return;
    QWidget *top = window();
    // The layout may still owe the column its place after the entrance's last step.
    if (top->layout())
        top->layout()->activate();
    const QPoint at = placeInWindow();
    // Everything beneath the block as the window paints it, the block itself left out.
    m_takingStill = true;
    QImage still = top->grab(QRect(at, size())).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_takingStill = false;
    {
        QPainter painter(&still);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(QRectF(rect()).center());
        paintStillParts(&painter);
    }
    m_still = still;
    auto *layer = new ShieldPulseLayer(this, top);
    layer->setGeometry(QRect(at, size()));
    layer->raise();
    layer->show();
    m_layer = layer;
}

void ShieldIconBlock::dropStill()
{
    m_still = QImage();
    // What lies beneath shows through again where the layer was. The layer goes later: this may run
    // while its window goes through its children.
    if (m_layer) {
        m_layer->hide();
        m_layer->deleteLater();
        m_layer = nullptr;
    }
}

QRegion ShieldIconBlock::pulseRegion() const
{
    const QPointF centre = QRectF(rect()).center();
    // The ring at rest, less its pen and a pixel for the antialiasing: inside it nothing moves.
    const qreal inner = (ringSide - kOuterRingPen) / 2.0 - kOuterRingPen / 2 - 1;
    const qreal halfSquare = inner / std::sqrt(2.0);
    const QRect inside = QRectF(centre.x() - halfSquare, centre.y() - halfSquare, 2 * halfSquare, 2 * halfSquare)
                             .toAlignedRect()
                             .adjusted(1, 1, -1, -1);
    return QRegion(rect()).subtracted(QRegion(inside));
}

void ShieldIconBlock::paintEvent(QPaintEvent *)
{
    if (m_takingStill)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(QRectF(rect()).center());
    painter.scale(m_scale, m_scale);
    paintOuterRing(&painter);
    paintStillParts(&painter);
}

void ShieldIconBlock::paintLayer(QPainter *painter, const QPoint &layerAt, const QRegion &region) const
{
    // Each rectangle of the ring's band on its own: a plain copy, where a clip of many rectangles
    // would have Qt go over the whole picture. The picture goes in as it is, alpha and all, as the
    // window's own painting left it: a window that nothing composes shows the colours and drops the
    // alpha, where blending the picture over the layer's last frame would lighten it.
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect &place : region) {
        painter->setClipRect(place);
        painter->drawImage(QPointF(0, 0), m_still);
    }
    painter->restore();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(QRectF(rect()).center());
    paintOuterRing(painter);
    if (layerAt != placeInWindow() || m_still.devicePixelRatio() != devicePixelRatioF()) {
        // The block moved without a word (a window that changed its size): the picture is taken
        // again where it is now, once this frame is done.
        auto *block = const_cast<ShieldIconBlock *>(this);
        Scheduler::current().post(block, [block] { block->settle(); });
    }
}

void ShieldIconBlock::paintOuterRing(QPainter *painter) const
{
    // Breathing: it grows and fades out, then comes back.
    const qreal pulse = this->pulse();
    painter->save();
    const qreal grow = 1.0 + kPulseGrowth * pulse;
    painter->scale(grow, grow);
    painter->setOpacity(0.6 * (1.0 - pulse));
    const qreal r = (ringSide - kOuterRingPen) / 2.0;
    painter->setPen(QPen(withOpacity(m_aura, 0.2), kOuterRingPen));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(QPointF(0, 0), r, r);
    painter->restore();
}

void ShieldIconBlock::paintStillParts(QPainter *painter) const
{
    // Inner ring with its glow.
    {
        const qreal r = (kInnerRing - 4) / 2.0;
        QPainterPath ring;
        ring.addEllipse(QPointF(0, 0), r, r);
        GlassPainting::drawShadow(
            painter, ring,
            {withOpacity(m_aura, 0.4), 12, QPointF(0, 0), 4, false, QPainter::CompositionMode_SourceOver});
        painter->setPen(QPen(m_hard ? withOpacity(AppColors::systemRed(), 0.4) : withOpacity(m_aura, 0.3), 4));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(ring);
    }

    if (m_icon.isNull()) {
        const QRectF symbol(-kModeSymbol / 2.0, -kModeSymbol / 2.0, kModeSymbol, kModeSymbol);
        Symbol::paint(painter, symbol, m_modeSymbol, m_modeColor);
        return;
    }

    // The app's icon in a rounded frame, the mode's badge on its corner.
    const QRectF iconRect(-kIconSide / 2.0, -kIconSide / 2.0, kIconSide, kIconSide);
    const QPainterPath frame = GlassPainting::continuousRoundedRect(iconRect, 12);
    {
        painter->save();
        painter->setClipPath(frame);
        const qreal ratio = devicePixelRatioF() * m_scale;
        const QPixmap pixmap = m_icon.pixmap(QSize(kIconSide, kIconSide), ratio);
        painter->drawPixmap(iconRect, pixmap, QRectF(pixmap.rect()));
        painter->restore();
        painter->strokePath(GlassPainting::continuousRoundedRect(iconRect.adjusted(0.5, 0.5, -0.5, -0.5), 11.5),
                            QPen(GlassPainting::white(0.2), 1));
    }
    const qreal badgeSide = kBadgeSymbol + 2 * kBadgePadding;
    const QRectF badge(iconRect.right() - badgeSide + 6, iconRect.bottom() - badgeSide + 6, badgeSide, badgeSide);
    QPainterPath badgeShape;
    badgeShape.addEllipse(badge);
    GlassPainting::drawShadow(painter, badgeShape,
                              {m_modeColor, 4, QPointF(0, 0), 0, false, QPainter::CompositionMode_SourceOver});
    painter->fillPath(badgeShape, m_modeColor);
    Symbol::paint(painter, badge.adjusted(kBadgePadding, kBadgePadding, -kBadgePadding, -kBadgePadding), m_badgeSymbol,
                  Qt::white);
}
