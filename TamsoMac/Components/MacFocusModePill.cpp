#include "TamsoMac/Components/MacFocusModePill.h"

#include <QConicalGradient>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Symbol.h"
#include "TamsoMac/Helpers/TabularDigits.h"
#include "TamsoMac/Helpers/TextFormat.h"

namespace {

constexpr qreal kPadLeading = 18;
constexpr qreal kPadTrailing = 18;
constexpr qreal kPadVertical = 14;
constexpr qreal kSpacing = 8;
constexpr qreal kDotFrame = 9;
constexpr qreal kDotSide = 7;
constexpr qreal kCapsulePadX = 18;
constexpr qreal kCapsulePadY = 13;

QFont labelFont()
{
    return appFont(QStringLiteral("Outfit-SemiBold"), 13);
}

QFont capsuleFont()
{
    return appFont(QStringLiteral("Outfit-Bold"), 15);
}

qreal capsuleHeight()
{
    return QFontMetricsF(capsuleFont()).height() + 2 * kCapsulePadY;
}

qreal capsuleWidth(const QString &text)
{
    return QFontMetricsF(capsuleFont()).horizontalAdvance(text) + 6 + 13 + 2 * kCapsulePadX;
}

} // namespace

MacFocusModePill::MacFocusModePill(const QColor &auraColor, std::function<void()> onOpen, QWidget *parent)
    : QAbstractButton(parent)
    , m_auraColor(auraColor)
    , m_onOpen(std::move(onOpen))
    , m_ticker(this, frameInterval)
{
    setObjectName(QStringLiteral("MacFocusModePill"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_ticker.setTick([this] { frame(); });
    m_ticker.setRunning(true);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onOpen)
            m_onOpen();
    });
    AppBlocker *blocker = AppBlocker::shared();
    connect(blocker, &AppBlocker::currentModeChanged, this, [this] {
        updateGeometry();
        update();
    });
    connect(blocker, &AppBlocker::softConfigChanged, this, qOverload<>(&QWidget::update));
    connect(blocker, &AppBlocker::hardSessionChanged, this, qOverload<>(&QWidget::update));
}

void MacFocusModePill::setAuraColor(const QColor &color)
{
    m_auraColor = color;
    update();
}

MacFocusModePill::Content MacFocusModePill::content(FocusMode mode, const SoftBlockConfig &softConfig,
                                                    const std::optional<HardBlockSession> &hardSession)
{
    Content content;
    content.mode = mode;
    switch (mode) {
    case FocusMode::awareness:
        content.label = tamsoText(QStringLiteral("awareness"));
        content.capsule = tamsoText(QStringLiteral("take a tamso"));
        break;
    case FocusMode::soft:
        content.label = tamsoText(QStringLiteral("soft"));
        content.detail
            = tamsoText(QStringLiteral("· %@ blocked"),
                        appsAndSitesText(softConfig.blockedBundleIds.size(), softConfig.allBlockedDomains().size()));
        content.trailing = tamsoText(QStringLiteral("manage"));
        break;
    case FocusMode::hard:
        content.label = tamsoText(QStringLiteral("hard"));
        if (hardSession)
            content.detail = QStringLiteral("· ") + hardSession->remainingFormatted();
        content.trailing = tamsoText(QStringLiteral("manage"));
        break;
    }
    return content;
}

MacFocusModePill::Content MacFocusModePill::currentContent() const
{
    const AppBlocker *blocker = AppBlocker::shared();
    return content(blocker->currentMode(), blocker->softConfig(), blocker->hardSession());
}

std::pair<QColor, QColor> MacFocusModePill::dotColors(FocusMode mode)
{
    switch (mode) {
    case FocusMode::soft:
        return {QColor::fromRgbF(1.0f, 0.75f, 0.25f), QColor::fromRgbF(0.85f, 0.5f, 0.05f)};
    case FocusMode::hard:
        return {QColor::fromRgbF(1.0f, 0.35f, 0.3f), QColor::fromRgbF(0.7f, 0.08f, 0.08f)};
    case FocusMode::awareness:
        break;
    }
    return {QColor::fromRgbF(0.45f, 0.95f, 0.55f), QColor::fromRgbF(0.1f, 0.65f, 0.35f)};
}

qreal MacFocusModePill::dotPulse(double timelineSeconds)
{
    return (std::sin(std::numbers::pi * timelineSeconds) + 1) / 2;
}

qreal MacFocusModePill::shimmerAngle(double timelineSeconds)
{
    return std::fmod(std::fmod(timelineSeconds * 24, 360) + 360, 360);
}

QColor MacFocusModePill::darkened(const QColor &color, double factor)
{
    const QColor rgb = color.isValid() ? color.toRgb() : QColor(Qt::white);
    return QColor::fromRgbF(float(rgb.redF() * factor), float(rgb.greenF() * factor), float(rgb.blueF() * factor),
                            1.0f);
}

qreal MacFocusModePill::pillHeight(FocusMode mode) const
{
    if (mode == FocusMode::awareness)
        return capsuleHeight();
    return QFontMetricsF(labelFont()).height() + 2 * kPadVertical;
}

QRectF MacFocusModePill::pillRect() const
{
    const qreal height = pillHeight(AppBlocker::shared()->currentMode());
    return QRectF(outerSideMargin, 0, std::max(0, width() - 2 * outerSideMargin), height);
}

QSize MacFocusModePill::sizeHint() const
{
    return QSize(480, int(std::ceil(pillHeight(AppBlocker::shared()->currentMode()))) + outerBottomMargin);
}

QSize MacFocusModePill::minimumSizeHint() const
{
    return QSize(2 * outerSideMargin + 240, sizeHint().height());
}

QPointF MacFocusModePill::dotCenter() const
{
    const QRectF pill = pillRect();
    return QPointF(pill.left() + kPadLeading + kDotFrame / 2, pill.center().y());
}

QRegion MacFocusModePill::movingRegion() const
{
    // The dot at its largest, with its glow.
    const GlassPainting::Shadow glow {Qt::white, 3, {}, 0, false};
    const QRectF dot = QRectF(dotCenter() - QPointF(kDotFrame / 2, kDotFrame / 2), QSizeF(kDotFrame, kDotFrame))
                           .marginsAdded(GlassPainting::shadowExtent(glow));
    QRegion region(dot.toAlignedRect().adjusted(-1, -1, 1, 1));
    if (AppBlocker::shared()->currentMode() != FocusMode::awareness)
        return region;
    // The outline: the rounded ends whole, and the straight edges between them.
    const QRectF pill = pillRect();
    const QRect outline = pill.toAlignedRect().adjusted(-1, -1, 1, 1);
    const QRect inside = pill.adjusted(cornerRadius, 2, -cornerRadius, -2).toRect();
    return region.united(QRegion(outline).subtracted(QRegion(inside)));
}

void MacFocusModePill::frame()
{
    const Content now = currentContent();
    if (now != m_shown) {
        update();
        return;
    }
    update(movingRegion());
}

void MacFocusModePill::showEvent(QShowEvent *event)
{
    QAbstractButton::showEvent(event);
    m_ticker.setShown(true);
}

void MacFocusModePill::hideEvent(QHideEvent *event)
{
    QAbstractButton::hideEvent(event);
    m_ticker.setShown(false);
}

void MacFocusModePill::paintBackground(QPainter *painter, const QRectF &pill, FocusMode mode, double t) const
{
    const QPainterPath shape = GlassPainting::continuousRoundedRect(pill, cornerRadius);
    GlassPainting::drawShadow(painter, shape, {GlassPainting::black(0.4), 8, QPointF(0, 2), 0, true});
    if (mode != FocusMode::awareness) {
        painter->setPen(QPen(GlassPainting::white(0.25), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(GlassPainting::continuousRoundedRect(pill.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius));
        return;
    }
    painter->fillPath(shape,
                      GlassPainting::diagonalGradient(pill, {GlassPainting::white(0.10), GlassPainting::white(0.04)}));
    // A bright streak travelling clockwise around the outline. Qt's conical gradient turns the other
    // way, so the stops and the start angle are mirrored.
    QConicalGradient shimmer(pill.center(), -shimmerAngle(t));
    shimmer.setColorAt(0.0, GlassPainting::white(0.28));
    shimmer.setColorAt(1.0 - 0.12, GlassPainting::white(0.28));
    shimmer.setColorAt(1.0 - 0.06, GlassPainting::white(0.60));
    shimmer.setColorAt(1.0, GlassPainting::white(0.28));
    QPen pen(QBrush(shimmer), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(GlassPainting::continuousRoundedRect(pill.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius));
}

void MacFocusModePill::paintDot(QPainter *painter, const QPointF &center, FocusMode mode, double t) const
{
    const auto [first, second] = dotColors(mode);
    const qreal p = dotPulse(t);
    const qreal side = kDotSide * (1 + 0.12 * p);
    const QRectF dot(center.x() - side / 2, center.y() - side / 2, side, side);
    QPainterPath circle;
    circle.addEllipse(dot);
    GlassPainting::drawShadow(painter, circle, {GlassPainting::withOpacity(first, 0.45), 3, {}, 0, false});
    painter->save();
    painter->setOpacity(0.85 + 0.15 * p);
    painter->fillPath(circle, GlassPainting::diagonalGradient(dot, {first, second}));
    painter->restore();
}

void MacFocusModePill::paintEvent(QPaintEvent *)
{
    const Content c = currentContent();
    m_shown = c;
    const double t = FrameTicker::timelineSeconds();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = pillRect();
    paintBackground(&painter, pill, c.mode, t);

    const qreal midY = pill.center().y();
    qreal x = pill.left() + kPadLeading;
    paintDot(&painter, dotCenter(), c.mode, t);
    x += kDotFrame + kSpacing;

    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    if (c.mode == FocusMode::hard) {
        Symbol::paint(&painter, QRectF(x, midY - 6, 12, 12), QStringLiteral("lock.fill"), GlassPainting::white(0.85));
        x += 12 + kSpacing;
    }
    const auto drawText = [&](const QString &text, qreal opacity) {
        painter.setPen(GlassPainting::white(opacity));
        const qreal w = metrics.horizontalAdvance(text);
        painter.drawText(QRectF(x, pill.top(), w + 1, pill.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
        x += w + kSpacing;
    };
    drawText(c.label, 0.85);
    if (c.detail && c.mode == FocusMode::hard) {
        // The time left ticks every second: its digits keep their cells so the figures stand still.
        painter.setPen(GlassPainting::white(0.6));
        const qreal baseline = pill.top() + (pill.height() - metrics.height()) / 2 + metrics.ascent();
        TabularDigits::draw(painter, metrics, QPointF(x, baseline), *c.detail);
        x += TabularDigits::width(metrics, *c.detail) + kSpacing;
    } else if (c.detail) {
        drawText(*c.detail, 0.6);
    }

    if (c.trailing) {
        painter.setPen(GlassPainting::white(0.55));
        painter.drawText(pill.adjusted(0, 0, -kPadTrailing, 0), Qt::AlignVCenter | Qt::AlignRight, *c.trailing);
    }
    if (c.capsule) {
        const qreal w = capsuleWidth(*c.capsule);
        const QRectF capsule(pill.right() - w, pill.top(), w, pill.height());
        const QPainterPath shape = GlassPainting::continuousRoundedRect(capsule, cornerRadius);
        GlassPainting::drawShadow(&painter, shape,
                                  {GlassPainting::withOpacity(m_auraColor, 0.5), 10, QPointF(0, 3), 0, false});
        painter.fillPath(shape, GlassPainting::diagonalGradient(capsule, {m_auraColor, darkened(m_auraColor, 0.65)}));
        QLinearGradient gloss(capsule.topLeft(), QPointF(capsule.left(), capsule.center().y()));
        gloss.setColorAt(0, GlassPainting::white(0.25));
        gloss.setColorAt(1, GlassPainting::white(0));
        painter.fillPath(shape, gloss);
        painter.setPen(QPen(GlassPainting::white(0.35), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(GlassPainting::continuousRoundedRect(capsule.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius));

        const QFont bold = capsuleFont();
        const qreal textWidth = QFontMetricsF(bold).horizontalAdvance(*c.capsule);
        const qreal left = capsule.left() + kCapsulePadX;
        painter.setFont(bold);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(left, capsule.top(), textWidth + 1, capsule.height()), Qt::AlignVCenter | Qt::AlignLeft,
                         *c.capsule);
        Symbol::paint(&painter, QRectF(left + textWidth + 6, capsule.center().y() - 6.5, 13, 13),
                      QStringLiteral("arrow.right"), Qt::white);
    }
}

bool MacFocusModePill::hitButton(const QPoint &pos) const
{
    return pillRect().contains(pos);
}
