#include "TamsoMac/Media/MediaVideoLoop.h"

#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

namespace {

const char kVariable[] = "QT_MEDIA_BACKEND";

// Qt reads the backend from the environment once, when the first player is made: it is set only around
// that moment, so no program the app starts inherits it.
std::unique_ptr<QMediaPlayer> createPlayer(const QString &backend)
{
    const bool wasSet = qEnvironmentVariableIsSet(kVariable);
    const QByteArray before = qgetenv(kVariable);
    qputenv(kVariable, backend.toUtf8());
    auto player = std::make_unique<QMediaPlayer>();
    if (wasSet)
        qputenv(kVariable, before);
    else
        qunsetenv(kVariable);
    return player;
}

} // namespace

MediaVideoLoop::MediaVideoLoop(const QString &backend, const QString &file, FrameHandler onFrame)
    : m_onFrame(std::move(onFrame))
    , m_player(createPlayer(backend))
    , m_sink(std::make_unique<QVideoSink>())
{
    // No audio output is ever attached: the video plays silently and never claims the sound device.
    m_player->setVideoSink(m_sink.get());
    m_player->setLoops(QMediaPlayer::Infinite);
    QMediaPlayer *player = m_player.get();
    // Qt 6.4's FFmpeg backend stops at the end whatever the loop count says: start it over there.
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player, [player](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia) {
            player->setPosition(0);
            player->play();
        }
    });
    QObject::connect(m_sink.get(), &QVideoSink::videoFrameChanged, m_sink.get(), [this](const QVideoFrame &frame) {
        const QImage image = frame.toImage();
        if (!image.isNull())
            m_onFrame(image);
    });
    m_player->setSource(QUrl::fromLocalFile(file));
    m_player->play();
}

MediaVideoLoop::~MediaVideoLoop()
{
    // Stopped before it is released, so nothing plays on for a moment after the view is gone; released
    // before the sink it draws into.
    m_player->pause();
    m_player.reset();
}

QMediaPlayer *MediaVideoLoop::player() const
{
    return m_player.get();
}

void MediaVideoLoop::pause()
{
    m_player->pause();
}

// The entry point the app resolves after loading the module.
extern "C" Q_DECL_EXPORT VideoLoop *tamsoStartVideoLoop(const QString &backend, const QString &file,
                                                        VideoLoop::FrameHandler onFrame)
{
    return new MediaVideoLoop(backend, file, std::move(onFrame));
}
