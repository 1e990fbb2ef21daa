#include "TamsoMac/Components/MainGlassCardMac.h"

#include <QPainter>
#include <QVBoxLayout>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/GlassShadowEffect.h"

MainGlassCardMac::MainGlassCardMac(
    qreal cornerRadius, const QColor &tint, qreal tintOpacity, QWidget *content, QWidget *parent)
    : QWidget(parent)
    , m_cornerRadius(cornerRadius)
    , m_tint(tint)
    , m_tintOpacity(tintOpacity)
    , m_effect(new GlassShadowEffect(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_effect->setCornerRadius(cornerRadius);
    m_effect->setShadows(GlassPainting::shadowsOfMainCard());
    m_effect->setClipsToShape(true);
    m_effect->setOverlay([radius = cornerRadius](QPainter *painter, const QRectF &rect) {
        GlassPainting::paintMainCardBorder(painter, rect, radius);
    });
    setGraphicsEffect(m_effect);
    setContent(content);
}

void MainGlassCardMac::setContent(QWidget *content)
{
    if (m_content == content && (content || m_hiddenForNoContent))
        return;
    delete m_content;
    m_content = content;
    if (content)
        layout()->addWidget(content);
    // Without content the card has nothing to frame: no room, no drawing.
    if (!content) {
        m_hiddenForNoContent = true;
        hide();
    } else if (m_hiddenForNoContent) {
        m_hiddenForNoContent = false;
        if (parentWidget())
            show();
    }
    updateGeometry();
}

void MainGlassCardMac::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    GlassPainting::paintMainCardBacking(&painter, QRectF(rect()), m_cornerRadius, m_tint, m_tintOpacity);
}
