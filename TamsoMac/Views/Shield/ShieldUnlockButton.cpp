#include "TamsoMac/Views/Shield/ShieldUnlockButton.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Symbol.h"

using GlassPainting::withOpacity;

namespace {

constexpr qreal kPaddingX = 24;
constexpr qreal kPaddingY = 12;
constexpr qreal kSpacing = 8;
constexpr qreal kLockSide = 14;
constexpr qreal kStarSide = 11;
constexpr qreal kCorner = 14;

QFont buttonLabelFont()
{
    return appFont(QStringLiteral("Outfit-SemiBold"), 15);
}

QFont priceFont()
{
    return appFont(QStringLiteral("Outfit-Regular"), 13);
}

GlassPainting::Shadow glowOf(const QColor &aura)
{
    return {withOpacity(aura, 0.4), 8, QPointF(0, 0), 0, false, QPainter::CompositionMode_SourceOver};
}

} // namespace

ShieldUnlockButton::ShieldUnlockButton(const QString &label, const QString &price, const QColor &aura, QWidget *parent)
    : QAbstractButton(parent)
    , m_price(price)
    , m_aura(aura)
{
    setText(label);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
}

QSize ShieldUnlockButton::sizeHint() const
{
    const QFontMetricsF label(buttonLabelFont());
    const QFontMetricsF price(priceFont());
    const qreal width = kPaddingX + kLockSide + kSpacing + label.horizontalAdvance(text()) + kSpacing
        + price.horizontalAdvance(m_price) + kSpacing + kStarSide + kPaddingX;
    const qreal height = kPaddingY + std::max({label.height(), price.height(), kLockSide}) + kPaddingY;
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void ShieldUnlockButton::changeEvent(QEvent *event)
{
    // The glow lies on the widget beneath, around the button.
    if (event->type() == QEvent::EnabledChange) {
        const QMargins reach = GlassPainting::shadowExtent(glowOf(m_aura)).toMargins() + QMargins(1, 1, 1, 1);
        window()->update(QRect(mapTo(window(), QPoint(0, 0)), size()).marginsAdded(reach));
    }
    QAbstractButton::changeEvent(event);
}

void ShieldUnlockButton::paintGlow(QPainter *painter, const QRectF &where) const
{
    if (!isEnabled())
        return;
    GlassPainting::drawShadow(painter, GlassPainting::continuousRoundedRect(where, kCorner), glowOf(m_aura));
}

void ShieldUnlockButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    const QPainterPath shape = GlassPainting::continuousRoundedRect(area, kCorner);
    if (isEnabled())
        painter.fillPath(shape, GlassPainting::horizontalGradient(area, {m_aura, withOpacity(m_aura, 0.7)}));
    else
        painter.fillPath(shape, withOpacity(AppColors::systemGray(), 0.3));
    if (isDown())
        painter.fillPath(shape, GlassPainting::black(0.12));

    const QFontMetricsF labelMetrics(buttonLabelFont());
    const QFontMetricsF priceMetrics(priceFont());
    const qreal contentWidth = kLockSide + kSpacing + labelMetrics.horizontalAdvance(text()) + kSpacing
        + priceMetrics.horizontalAdvance(m_price) + kSpacing + kStarSide;
    qreal x = area.center().x() - contentWidth / 2;
    const qreal midY = area.center().y();

    Symbol::paint(&painter, QRectF(x, midY - kLockSide / 2, kLockSide, kLockSide), QStringLiteral("lock.open.fill"),
                  Qt::white);
    x += kLockSide + kSpacing;
    painter.setFont(buttonLabelFont());
    painter.setPen(Qt::white);
    const qreal labelWidth = labelMetrics.horizontalAdvance(text());
    painter.drawText(QRectF(x, area.top(), labelWidth + 1, area.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    x += labelWidth + kSpacing;
    painter.setFont(priceFont());
    painter.setPen(GlassPainting::white(0.6));
    const qreal priceWidth = priceMetrics.horizontalAdvance(m_price);
    painter.drawText(QRectF(x, area.top(), priceWidth + 1, area.height()), Qt::AlignVCenter | Qt::AlignLeft, m_price);
    x += priceWidth + kSpacing;
    Symbol::paint(&painter, QRectF(x, midY - kStarSide / 2, kStarSide, kStarSide), QStringLiteral("star.fill"),
                  AppColors::systemYellow());
}
