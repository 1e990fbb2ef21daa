#include "TamsoMac/Components/LiquidGlassControlBlock.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/GlassShadowEffect.h"

LiquidGlassControlBlock::LiquidGlassControlBlock(
    const QString &icon, qreal iconSize, qreal size, qreal cornerRadius, const QColor &accentColor, QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_iconSize(std::max<qreal>(0, iconSize))
    , m_side(std::max(0, int(std::lround(size))))
    , m_cornerRadius(cornerRadius)
    , m_accentColor(accentColor)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(m_side, m_side);
    auto *effect = new GlassShadowEffect(this);
    effect->setCornerRadius(cornerRadius);
    effect->setShadows(GlassPainting::shadowsOfControlBlock());
    setGraphicsEffect(effect);
}

QSize LiquidGlassControlBlock::sizeHint() const
{
    return QSize(m_side, m_side);
}

void LiquidGlassControlBlock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    GlassPainting::paintControlBlock(&painter, QRectF(rect()), m_cornerRadius, m_icon, m_iconSize, m_accentColor);
}
