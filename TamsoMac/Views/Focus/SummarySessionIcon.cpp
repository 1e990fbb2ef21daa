#include "TamsoMac/Views/Focus/SummarySessionIcon.h"

#include <QPainter>
#include <QRadialGradient>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/Bundle.h"

using GlassPainting::withOpacity;

namespace {

constexpr qreal kShadowRadius = 30;
constexpr qreal kShadowDrop = 8;

} // namespace

SummarySessionIcon::SummarySessionIcon(const QString &imageName, const QColor &glowColor, QWidget *parent)
    : QWidget(parent)
    , m_picture(summaryIcon(imageName))
    , m_glow(glowColor)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(blockHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QImage SummarySessionIcon::summaryIcon(const QString &name)
{
    // Bundle::image looks in both places and reads nothing it cannot decode.
    return Bundle::tamso().image(name);
}

QSize SummarySessionIcon::sizeHint() const
{
    return QSize(260, blockHeight);
}

void SummarySessionIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF center = QRectF(rect()).center();

    // A 260-point disc lit from the middle: full glow out to 20 points, fading out by 100, softened
    // at its edge as a blur would.
    const qreal reach = 125;
    QRadialGradient glow(center, reach);
    glow.setColorAt(0, withOpacity(m_glow, 0.7));
    glow.setColorAt(20 / reach, withOpacity(m_glow, 0.7));
    glow.setColorAt(60 / reach, withOpacity(m_glow, 0.25));
    glow.setColorAt(100 / reach, withOpacity(m_glow, 0.04));
    glow.setColorAt(1, withOpacity(m_glow, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(center, reach, reach);

    if (m_picture.isNull())
        return;
    const QSizeF fitted = QSizeF(m_picture.size()).scaled(QSizeF(pictureSide, pictureSide), Qt::KeepAspectRatio);
    const QRectF target(center.x() - fitted.width() / 2, center.y() - fitted.height() / 2, fitted.width(),
                        fitted.height());

    const qreal ratio = devicePixelRatioF();
    if (m_shadow.isNull() || m_shadowRatio != ratio) {
        // The picture's own outline, in the glow colour, blurred.
        const int pad = int(kShadowRadius);
        m_shadow = QImage(((fitted + QSizeF(2 * pad, 2 * pad)) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        m_shadow.fill(Qt::transparent);
        {
            QPainter shade(&m_shadow);
            shade.setRenderHint(QPainter::SmoothPixmapTransform);
            shade.scale(ratio, ratio);
            shade.drawImage(QRectF(QPointF(pad, pad), fitted), m_picture);
            shade.setCompositionMode(QPainter::CompositionMode_SourceIn);
            shade.fillRect(QRectF(QPointF(0, 0), fitted + QSizeF(2 * pad, 2 * pad)), withOpacity(m_glow, 0.6));
        }
        GlassPainting::blurImage(m_shadow, kShadowRadius / 2 * ratio);
        m_shadow.setDevicePixelRatio(ratio);
        m_shadowRatio = ratio;
    }
    painter.drawImage(target.topLeft() + QPointF(-kShadowRadius, -kShadowRadius + kShadowDrop), m_shadow);
    painter.drawImage(target, m_picture);
}
