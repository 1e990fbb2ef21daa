#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QMediaPlayer;

// A video playing muted and without end, each decoded frame handed over as a picture. Qt Multimedia,
// with its libraries and decoders, is mapped only into a process that plays one: the player lives in
// a module of its own ("tamso-media.so"), loaded the first time a video starts, so the tray app that
// never opens the introduction does not carry it.
class VideoLoop
{
public:
    using FrameHandler = std::function<void(const QImage &frame)>;

    VideoLoop() = default;
    VideoLoop(const VideoLoop &) = delete;
    VideoLoop &operator=(const VideoLoop &) = delete;
    virtual ~VideoLoop() = default;

    // The player (its type is all the app's side knows of it).
    virtual QMediaPlayer *player() const = 0;
    virtual void pause() = 0;

    // Starts `file` on the chosen media backend; none when there is no usable backend or the media
    // module does not load. The handler runs on this thread for each frame while the loop lives.
    static std::unique_ptr<VideoLoop> start(const QString &file, FrameHandler onFrame);

    // The module's entry point, and its name as the module exports it.
    using StartFunction = VideoLoop *(*)(const QString &backend, const QString &file, FrameHandler onFrame);
    static constexpr const char *startSymbol = "tamsoStartVideoLoop";
};
