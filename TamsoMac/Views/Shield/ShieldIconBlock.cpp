#include "TamsoMac/Views/Shield/ShieldIconBlock.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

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
constexpr int kPulseCycleMs = 3000;

} // namespace

ShieldIconBlock::ShieldIconBlock(const ShieldCardModel &model, QWidget *parent)
    : QWidget(parent)
    , m_icon(model.content().appIcon)
    , m_aura(model.content().auraColor)
    , m_modeColor(model.modeColor())
    , m_hard(model.content().mode == FocusMode::hard)
    , m_modeSymbol(model.modeSymbol())
    , m_badgeSymbol(model.badgeSymbol())
    , m_pulseAnimation(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
    m_pulseAnimation->setStartValue(0.0);
    m_pulseAnimation->setEndValue(1.0);
    m_pulseAnimation->setDuration(kPulseCycleMs);
    m_pulseAnimation->setLoopCount(-1);
    connect(m_pulseAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        // Out and back with ease-in-out each way.
        const qreal t = value.toReal();
        const qreal phase = t < 0.5 ? 2 * t : 2 - 2 * t;
        m_pulse = QEasingCurve(QEasingCurve::InOutSine).valueForProgress(phase);
        // Qt's animations step at the display's rate; the ring needs far fewer frames than that, and
        // each one repaints the card's glass beneath it.
        const int frame = m_pulseAnimation->currentTime() / pulseFrameMs;
        if (frame == m_pulseFrame)
            return;
        m_pulseFrame = frame;
        update();
    });
}

QSize ShieldIconBlock::sizeHint() const
{
    return QSize(ringSide + 2 * overflow, ringSide + 2 * overflow);
}

void ShieldIconBlock::setScale(qreal scale)
{
    m_scale = scale;
    update();
}

void ShieldIconBlock::showEvent(QShowEvent *)
{
    m_pulseFrame = -1;
    m_pulseAnimation->start();
}

void ShieldIconBlock::hideEvent(QHideEvent *)
{
    m_pulseAnimation->stop();
}

void ShieldIconBlock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(m_scale, m_scale);

    // Outer ring, breathing.
    {
        painter.save();
        const qreal grow = 1.0 + 0.15 * m_pulse;
        painter.scale(grow, grow);
        painter.setOpacity(0.6 * (1.0 - m_pulse));
        const qreal r = (ringSide - 3) / 2.0;
        painter.setPen(QPen(withOpacity(m_aura, 0.2), 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(0, 0), r, r);
        painter.restore();
    }

    // Inner ring with its glow.
    {
        const qreal r = (kInnerRing - 4) / 2.0;
        QPainterPath ring;
        ring.addEllipse(QPointF(0, 0), r, r);
        GlassPainting::drawShadow(&painter, ring,
            { withOpacity(m_aura, 0.4), 12, QPointF(0, 0), 4, false, QPainter::CompositionMode_SourceOver });
        painter.setPen(QPen(m_hard ? withOpacity(AppColors::systemRed(), 0.4) : withOpacity(m_aura, 0.3), 4));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(ring);
    }

    if (m_icon.isNull()) {
        const QRectF symbol(-kModeSymbol / 2.0, -kModeSymbol / 2.0, kModeSymbol, kModeSymbol);
        Symbol::paint(&painter, symbol, m_modeSymbol, m_modeColor);
        return;
    }

    // The app's icon in a rounded frame, the mode's badge on its corner.
    const QRectF iconRect(-kIconSide / 2.0, -kIconSide / 2.0, kIconSide, kIconSide);
    const QPainterPath frame = GlassPainting::continuousRoundedRect(iconRect, 12);
    {
        painter.save();
        painter.setClipPath(frame);
        const qreal ratio = devicePixelRatioF() * m_scale;
        const QPixmap pixmap = m_icon.pixmap(QSize(kIconSide, kIconSide), ratio);
        painter.drawPixmap(iconRect, pixmap, QRectF(pixmap.rect()));
        painter.restore();
        painter.strokePath(GlassPainting::continuousRoundedRect(iconRect.adjusted(0.5, 0.5, -0.5, -0.5), 11.5),
            QPen(GlassPainting::white(0.2), 1));
    }
    const qreal badgeSide = kBadgeSymbol + 2 * kBadgePadding;
    const QRectF badge(iconRect.right() - badgeSide + 6, iconRect.bottom() - badgeSide + 6, badgeSide, badgeSide);
    QPainterPath badgeShape;
    badgeShape.addEllipse(badge);
    GlassPainting::drawShadow(
        &painter, badgeShape, { m_modeColor, 4, QPointF(0, 0), 0, false, QPainter::CompositionMode_SourceOver });
    painter.fillPath(badgeShape, m_modeColor);
    Symbol::paint(&painter, badge.adjusted(kBadgePadding, kBadgePadding, -kBadgePadding, -kBadgePadding), m_badgeSymbol,
        Qt::white);
}
