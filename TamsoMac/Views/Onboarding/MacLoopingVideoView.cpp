#include "TamsoMac/Views/Onboarding/MacLoopingVideoView.h"

#include <QPainter>

#include <algorithm>

#include "TamsoMac/Components/VideoLoop.h"
#include "TamsoMac/Helpers/Bundle.h"

MacLoopingVideoView::MacLoopingVideoView(const QString &resourceName, const QString &resourceExtension, QWidget *parent)
    : QWidget(parent)
    , m_resourceName(resourceName)
    , m_resourceExtension(resourceExtension)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const std::optional<QString> file = Bundle::tamso().imageUrl(resourceName, resourceExtension);
    if (!file)
        return;
    // Without a backend that plays here the view stays empty, as for a missing file.
    m_loop = VideoLoop::start(*file, [this](const QImage &frame) {
        m_frame = lightOnly(frame);
        update();
    });
}

MacLoopingVideoView::~MacLoopingVideoView()
{
    // Stopped before it is released, so nothing plays on for a moment after the view is gone.
    if (m_loop)
        m_loop->pause();
}

QMediaPlayer *MacLoopingVideoView::player() const
{
    return m_loop ? m_loop->player() : nullptr;
}

void MacLoopingVideoView::setOpacity(qreal opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    update();
}

void MacLoopingVideoView::setScale(qreal scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    update();
}

QRectF MacLoopingVideoView::fittedRect(const QSizeF &picture, const QSizeF &view)
{
    if (picture.isEmpty() || view.isEmpty())
        return {};
    const QSizeF fitted = picture.scaled(view, Qt::KeepAspectRatio);
    return QRectF(QPointF((view.width() - fitted.width()) / 2, (view.height() - fitted.height()) / 2), fitted);
}

QImage MacLoopingVideoView::lightOnly(const QImage &frame)
{
    QImage image = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            const int r = qRed(pixel);
            const int g = qGreen(pixel);
            const int b = qBlue(pixel);
            // The colour stays as it is, now read as premultiplied by its own brightness.
            line[x] = qRgba(r, g, b, std::max({r, g, b}));
        }
    }
    return image;
}

void MacLoopingVideoView::paintEvent(QPaintEvent *)
{
    if (m_frame.isNull() || m_opacity <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(std::min<qreal>(1, m_opacity));
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(m_scale, m_scale);
    painter.translate(-centre);
    painter.drawImage(fittedRect(m_frame.size(), size()), m_frame);
}
