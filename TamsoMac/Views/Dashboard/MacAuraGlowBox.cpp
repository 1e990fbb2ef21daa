#include "TamsoMac/Views/Dashboard/MacAuraGlowBox.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/LivePartHost.h"

namespace {

struct Drift
{
    double speed1;
    double speed2;
    double speed3;
    double speed4;
    double phase1;
    double phase2;
};

// Each level drifts at its own speeds and phases, taken from its day requirement.
Drift driftOf(qint64 dayRequirement)
{
    const auto o = static_cast<double>(dayRequirement);
    return {std::fmod(o, 11) * 0.08 + 0.35,
            std::fmod(o, 7) * 0.1 + 0.45,
            std::fmod(o, 9) * 0.07 + 0.4,
            std::fmod(o, 13) * 0.06 + 0.5,
            o * 0.7,
            o * 0.4 + 1.5};
}

// The last level is pure light: its tile keeps only the dark base.
constexpr qint64 kBlobless = 1000;

} // namespace

MacAuraGlowBox::MacAuraGlowBox(const AuraLevel &aura, qreal size, bool isUnlocked, QWidget *parent)
    : QWidget(parent)
    , m_aura(aura)
    , m_size(size)
    , m_unlocked(isUnlocked)
    , m_ticker(this, frameIntervalFor(aura.dayRequirement(), size))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const int side = static_cast<int>(std::ceil(size));
    setFixedSize(side, side);
    // Inside a sheet that keeps its content as a picture, the sheet redraws the tile's place itself.
    m_ticker.setTick([this] {
        if (!LivePartHost::notify(this))
            update();
    });
    m_ticker.setRunning(hasBlobs());
}

void MacAuraGlowBox::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    update();
}

bool MacAuraGlowBox::hasBlobs() const
{
    return m_aura.dayRequirement() != kBlobless;
}

QSize MacAuraGlowBox::sizeHint() const
{
    return QWidget::size();
}

std::chrono::milliseconds MacAuraGlowBox::frameIntervalFor(qint64 dayRequirement, qreal size)
{
    // Each coordinate of a blob swings on a sine of its own speed, so a blob moves at most its swing
    // times the length of its two speeds' vector (points per second).
    const Drift d = driftOf(dayRequirement);
    const qreal a = size * 0.32;
    const qreal fastest = std::max(a * std::hypot(d.speed1, d.speed2), 0.9 * a * std::hypot(d.speed3, d.speed4));
    const qreal perFrame = fastest * std::chrono::duration<qreal>(frameInterval).count();
    const int frames = perFrame > 0 ? static_cast<int>(std::floor(maxStepPerFrame / perFrame)) : 4;
    return frameInterval * std::clamp(frames, 1, 4);
}

QPointF MacAuraGlowBox::blobCenter(int blob, qint64 dayRequirement, qreal size, double t)
{
    const Drift d = driftOf(dayRequirement);
    const qreal c = size * 0.5;
    const qreal a = size * 0.32;
    if (blob == 0)
        return {c + std::cos(t * d.speed1 + d.phase1) * a, c + std::sin(t * d.speed2 + d.phase2) * a};
    return {c + std::cos(t * d.speed3 + d.phase2) * 0.9 * a, c + std::sin(t * d.speed4 + d.phase1) * 0.9 * a};
}

const QImage &MacAuraGlowBox::blobImage(int blob, qreal ratio)
{
    if (ratio != m_blobRatio) {
        m_blobRatio = ratio;
        const qreal b = m_unlocked ? 1.0 : 0.4;
        const qreal r = m_size * 0.42;
        const QColor glow = m_aura.glowColor();
        struct Shape
        {
            qreal radius;
            qreal opacities[3];
            qreal blur;
        };
        const Shape shapes[2] = {{r, {0.92, 0.45, 0.08}, m_size * 0.11}, {r * 0.95, {0.85, 0.4, 0.06}, m_size * 0.09}};
        for (int i = 0; i < 2; ++i) {
            const Shape &shape = shapes[i];
            // A blur of radius n spreads a Gaussian of deviation n / 2, which fades out within 1.5 n.
            const qreal pad = std::ceil(shape.blur * 1.5) + 1;
            const qreal extent = shape.radius + pad;
            const int pixels = static_cast<int>(std::ceil(2 * extent * ratio));
            QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            {
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.scale(ratio, ratio);
                QRadialGradient gradient(QPointF(extent, extent), shape.radius);
                gradient.setColorAt(0.0, GlassPainting::withOpacity(glow, b * shape.opacities[0]));
                gradient.setColorAt(0.5, GlassPainting::withOpacity(glow, b * shape.opacities[1]));
                gradient.setColorAt(1.0, GlassPainting::withOpacity(glow, b * shape.opacities[2]));
                painter.setPen(Qt::NoPen);
                painter.setBrush(gradient);
                painter.drawEllipse(QPointF(extent, extent), shape.radius, shape.radius);
            }
            GlassPainting::blurImage(image, shape.blur / 2 * ratio);
            image.setDevicePixelRatio(ratio);
            m_blobs[i] = image;
            m_blobOrigins[i] = QPointF(extent, extent);
        }
    }
    return m_blobs[blob];
}

void MacAuraGlowBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    const QRectF square(0, 0, m_size, m_size);
    const QPainterPath shape = GlassPainting::continuousRoundedRect(square, m_size * 0.22);
    painter.setClipPath(shape);
    painter.fillPath(shape, GlassPainting::black(m_unlocked ? 0.22 : 0.18));
    painter.strokePath(shape, QPen(GlassPainting::white(0.12), 1.0));
    if (!hasBlobs())
        return;
    const qreal ratio = devicePixelRatioF();
    const double t = FrameTicker::timelineSeconds();
    for (int i = 0; i < 2; ++i) {
        const QImage &image = blobImage(i, ratio);
        painter.drawImage(blobCenter(i, m_aura.dayRequirement(), m_size, t) - m_blobOrigins[i], image);
    }
}

void MacAuraGlowBox::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_ticker.setShown(true);
}

void MacAuraGlowBox::hideEvent(QHideEvent *event)
{
    m_ticker.setShown(false);
    QWidget::hideEvent(event);
}
