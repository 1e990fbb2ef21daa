#include "TamsoMac/Views/Onboarding/MacHeroIcon.h"

#include <QPainter>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/GlassShadowEffect.h"
#include "TamsoMac/Helpers/Symbol.h"

MacHeroIcon::MacHeroIcon(const QImage &image, const QString &symbol, const QColor &symbolColor, QWidget *parent)
    : QWidget(parent)
    , m_image(image)
    , m_symbol(symbol)
    , m_symbolColor(symbolColor)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
    if (!m_image.isNull()) {
        // The shadow falls outside the frame, where only an effect can draw.
        auto *effect = new GlassShadowEffect(this);
        effect->setCornerRadius(imageCornerRadius);
        effect->setShadows({{GlassPainting::black(0.35), 14, QPointF(0, 6)}});
        setGraphicsEffect(effect);
    }
}

QSize MacHeroIcon::sizeHint() const
{
    return QSize(int(side), int(side));
}

void MacHeroIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame(0, 0, side, side);
    if (!m_image.isNull()) {
        const QPainterPath shape = GlassPainting::continuousRoundedRect(frame, imageCornerRadius);
        // Scaled to fit the square, centred.
        QSizeF fitted = QSizeF(m_image.size()).scaled(frame.size(), Qt::KeepAspectRatio);
        const QRectF target(frame.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        painter.save();
        painter.setClipPath(shape);
        painter.drawImage(target, m_image);
        painter.restore();
        return;
    }
    // The frosted material drawn as its average tone over the dark backdrop, with a faint rim.
    const QPainterPath circle = GlassPainting::capsule(frame);
    painter.fillPath(circle, GlassPainting::white(0.10));
    painter.strokePath(GlassPainting::capsule(frame.adjusted(0.5, 0.5, -0.5, -0.5)),
                       QPen(GlassPainting::white(0.08), 1));
    const QRectF symbolRect(frame.center() - QPointF(symbolSize / 2, symbolSize / 2), QSizeF(symbolSize, symbolSize));
    Symbol::paint(&painter, symbolRect, m_symbol, m_symbolColor);
}
