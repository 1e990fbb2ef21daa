#pragma once

#include <memory>

#include "TamsoMac/Components/VideoLoop.h"

class QMediaPlayer;
class QVideoSink;

// The media module's player: Qt Multimedia's player on the backend the app chose, with no audio
// output, looping, its frames turned into pictures for the view.
class MediaVideoLoop final : public VideoLoop
{
public:
    MediaVideoLoop(const QString &backend, const QString &file, FrameHandler onFrame);
    ~MediaVideoLoop() override;

    QMediaPlayer *player() const override;
    void pause() override;

private:
    FrameHandler m_onFrame;
    // The player first: making the sink already starts Qt's media backend, which has to be the chosen one.
    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QVideoSink> m_sink;
};
