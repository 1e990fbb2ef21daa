#pragma once

#include <QImage>
#include <QWidget>

#include <memory>

class QMediaPlayer;
class VideoLoop;

// A short video of the resource bundle's Images folder, playing muted and without end, scaled to fit
// the view with its aspect kept and centred. It has no controls and says nothing: a file that is
// missing, or a desktop without a media backend, gives an empty, transparent view for good, and a file
// that cannot be decoded simply never shows a picture.
//
// Our videos are light drawn on black (glows) without an alpha channel, which keeps the files small;
// each frame's black is made transparent (a pixel's brightness becomes its opacity), so the picture
// lies on whatever is beneath like light.
class MacLoopingVideoView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacLoopingVideoView)

public:
    // Looks for "Images/<name>.<extension>", then "<name>.<extension>" in the folder "Images"; the
    // name is fixed at creation.
    MacLoopingVideoView(const QString &resourceName, const QString &resourceExtension, QWidget *parent = nullptr);
    ~MacLoopingVideoView() override;

    QString resourceName() const { return m_resourceName; }
    QString resourceExtension() const { return m_resourceExtension; }

    // None when the file was not found or no media backend plays here.
    QMediaPlayer *player() const;
    // True once a frame has been decoded.
    bool hasFrame() const { return !m_frame.isNull(); }

    // Drawn at this opacity, scaled about the centre by this factor.
    void setOpacity(qreal opacity);
    void setScale(qreal scale);
    qreal opacity() const { return m_opacity; }
    qreal scale() const { return m_scale; }

    // Where a picture of the given size is drawn in a view of the given size: the whole picture,
    // aspect kept, centred.
    static QRectF fittedRect(const QSizeF &picture, const QSizeF &view);
    // A frame of light on black as a premultiplied image whose black is transparent.
    static QImage lightOnly(const QImage &frame);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_resourceName;
    QString m_resourceExtension;
    std::unique_ptr<VideoLoop> m_loop;
    QImage m_frame;
    qreal m_opacity = 1;
    qreal m_scale = 1;
};
