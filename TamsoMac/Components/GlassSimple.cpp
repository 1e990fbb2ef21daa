#include "TamsoMac/Components/GlassSimple.h"

#include <QPainter>
#include <QVBoxLayout>

#include "TamsoMac/Components/GlassShadowEffect.h"

GlassSimple::GlassSimple(qreal corner, const QColor &tint, qreal tintOpacity, qreal specularOpacity,
    qreal strokeOpacity, qreal dropShadowOpacity, qreal materialOpacity, QWidget *content, QWidget *parent)
    : QWidget(parent)
    , m_style { corner, tint, tintOpacity, specularOpacity, strokeOpacity, dropShadowOpacity, materialOpacity }
    , m_effect(new GlassShadowEffect(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_effect->setCornerRadius(corner);
    m_effect->setShadows(GlassPainting::shadowsOfGlassSimple(m_style));
    setGraphicsEffect(m_effect);
    setContent(content);
}

void GlassSimple::setContent(QWidget *content)
{
    if (m_content == content)
        return;
    delete m_content;
    m_content = content;
    if (content)
        layout()->addWidget(content);
    updateGeometry();
}

void GlassSimple::setDrawsOwnShadows(bool drawsOwnShadows)
{
    m_effect->setEnabled(drawsOwnShadows);
}

bool GlassSimple::drawsOwnShadows() const
{
    return m_effect->isEnabled();
}

void GlassSimple::paintShadows(QPainter *painter, const QRectF &where) const
{
    const QPainterPath shape = GlassPainting::continuousRoundedRect(where, m_style.corner);
    for (const GlassPainting::Shadow &shadow : GlassPainting::shadowsOfGlassSimple(m_style))
        GlassPainting::drawShadow(painter, shape, shadow);
}

void GlassSimple::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    GlassPainting::paintGlassSimple(&painter, QRectF(rect()), m_style);
}
