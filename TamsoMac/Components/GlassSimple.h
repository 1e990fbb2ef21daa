#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include "TamsoMac/Components/GlassPainting.h"

class GlassShadowEffect;

// The layered glass panel behind the settings cards, the update toast and the shield's card: a
// translucent material with a tint, highlights, two rims, a sheen, a glow and a double drop shadow.
// The content sits on the glass, neither clipped nor shadowed; the panel is as large as the content
// asks for and takes whatever more room its layout gives it. It draws only and takes no input.
class GlassSimple final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlassSimple)

public:
    GlassSimple(qreal corner, const QColor &tint, qreal tintOpacity, qreal specularOpacity, qreal strokeOpacity,
        qreal dropShadowOpacity, qreal materialOpacity, QWidget *content = nullptr, QWidget *parent = nullptr);

    const GlassPainting::GlassSimpleStyle &style() const { return m_style; }
    // Replaces the content (the old one is deleted).
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    // The glow and the drop shadows reach past the panel, so a graphics effect of the panel draws
    // them. A panel on other glass must do without: Qt cannot draw an effect inside another one (it
    // warns and loses the inner content). Such a panel leaves them to the widget beneath, which
    // paints them with paintShadows.
    void setDrawsOwnShadows(bool drawsOwnShadows);
    bool drawsOwnShadows() const;
    // The panel's glow and shadows as they fall around where (the panel's rectangle in the painter's
    // coordinates).
    void paintShadows(QPainter *painter, const QRectF &where) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    GlassPainting::GlassSimpleStyle m_style;
    QPointer<QWidget> m_content;
    GlassShadowEffect *m_effect;
};
