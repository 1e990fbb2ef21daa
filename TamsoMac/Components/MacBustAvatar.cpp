#include "TamsoMac/Components/MacBustAvatar.h"

#include <QEasingCurve>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QShowEvent>

#include "TamsoMac/Core/MacAvatarStore.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "platform/SharedInstances.h"

namespace {

// Read the first time a bust needs it and kept for the process, a miss included.
struct BustPlaceholder
{
    QImage image = Bundle::tamso().image(QStringLiteral("avatar_placeholder"));
};

QEasingCurve easeInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

// Aspect-fit in the frame, resting on its bottom edge.
QRectF fittedRect(const QImage &image, const QSizeF &frame)
{
    const QSizeF fitted = QSizeF(image.size()).scaled(frame, Qt::KeepAspectRatio);
    return { QPointF((frame.width() - fitted.width()) / 2, frame.height() - fitted.height()), fitted };
}

} // namespace

MacBustAvatar::MacBustAvatar(
    qint64 socialSeconds, std::optional<MacAvatarFrame> frameOverride, MacAvatarStore *avatarStore, QWidget *parent)
    : QWidget(parent)
    , m_store(avatarStore ? avatarStore : MacAvatarStore::shared())
    , m_socialSeconds(socialSeconds)
    , m_frameOverride(frameOverride)
    , m_ticker(this, std::chrono::milliseconds(16))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, qRound(255 * 0.3)));
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 4);
    setGraphicsEffect(shadow);
    m_ticker.setTick([this] { tick(); });
    connect(m_store, &MacAvatarStore::selectedPresetIdChanged, this, [this] { refresh(); });
    connect(m_store, &MacAvatarStore::linkedFramesChanged, this, [this] { refresh(); });
    refresh();
}

MacAvatarFrame MacBustAvatar::frameFor(qint64 socialSeconds)
{
    if (socialSeconds < 1800)
        return MacAvatarFrame::bigJoy;
    if (socialSeconds < 5400)
        return MacAvatarFrame::mildHappy;
    if (socialSeconds < 10800)
        return MacAvatarFrame::mildSad;
    return MacAvatarFrame::deepSad;
}

void MacBustAvatar::setSocialSeconds(qint64 socialSeconds)
{
    m_socialSeconds = socialSeconds;
    refresh();
}

void MacBustAvatar::setFrameOverride(const std::optional<MacAvatarFrame> &frameOverride)
{
    m_frameOverride = frameOverride;
    refresh();
}

MacAvatarFrame MacBustAvatar::frame() const
{
    return m_frameOverride.value_or(frameFor(m_socialSeconds));
}

QSize MacBustAvatar::sizeHint() const
{
    return m_image.isNull() && !isFading() ? QSize(0, 0) : frameSize;
}

void MacBustAvatar::refresh()
{
    const MacAvatarFrame current = frame();
    QImage image = m_store ? m_store->image(current) : QImage();
    if (image.isNull())
        image = SharedInstances::get<BustPlaceholder>()->image;
    const bool newExpression = m_shownFrame && *m_shownFrame != current;
    const bool hadSize = !sizeHint().isEmpty();
    // Only a change of expression fades; a new sheet for the same expression just replaces it.
    if (newExpression && isVisible() && image != m_image) {
        m_previousImage = m_image;
        m_fadeStart = FrameTicker::monotonicSeconds();
        m_ticker.setRunning(true);
    }
    m_shownFrame = current;
    m_image = image;
    if (hadSize != !sizeHint().isEmpty())
        updateGeometry();
    update();
}

double MacBustAvatar::fadeProgress() const
{
    if (!isFading())
        return 1;
    return qBound(0.0, (FrameTicker::monotonicSeconds() - m_fadeStart) / fadeSeconds, 1.0);
}

void MacBustAvatar::tick()
{
    if (fadeProgress() >= 1) {
        m_ticker.setRunning(false);
        m_previousImage = QImage();
        updateGeometry();
    }
    update();
}

void MacBustAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF frame(frameSize);
    const double shown = easeInOut().valueForProgress(fadeProgress());
    if (shown < 1 && !m_previousImage.isNull()) {
        painter.setOpacity(1 - shown);
        painter.drawImage(fittedRect(m_previousImage, frame), m_previousImage);
    }
    if (!m_image.isNull()) {
        painter.setOpacity(shown);
        painter.drawImage(fittedRect(m_image, frame), m_image);
    }
}

void MacBustAvatar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_ticker.setShown(true);
}

void MacBustAvatar::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Off screen a fade is pointless: it is over.
    m_ticker.setShown(false);
    if (isFading()) {
        m_ticker.setRunning(false);
        m_previousImage = QImage();
        updateGeometry();
    }
}
