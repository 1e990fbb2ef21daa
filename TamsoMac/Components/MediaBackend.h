#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Which of Qt Multimedia's backends plays our videos. FFmpeg is preferred: it decodes our files with
// the libraries that come with Qt Multimedia, where the desktop's own media framework may lack the
// codecs. A backend is chosen only when its plugin actually loads: Qt 6.4 ends the process when the
// first player asks for a backend that it cannot load, so without one no player is made at all.
//
// The choice reaches Qt through QT_MEDIA_BACKEND, which Qt reads once, when the first player is made;
// the media module that makes players (see VideoLoop) sets it only around that moment, so no program
// the app starts inherits it. Deciding loads the plugins but not Qt Multimedia itself.
class MediaBackend
{
public:
    MediaBackend() = delete;

    // The backend's name ("ffmpeg", "gstreamer"), or none when no plugin loads. A choice the user made in
    // QT_MEDIA_BACKEND stands when its plugin loads. Decided once per process.
    static std::optional<QString> chosen();

    // Looks for plugins in these folders instead of Qt's plugin paths (tests), and decides again; none
    // restores Qt's paths.
    static void setPluginFoldersForTesting(const std::optional<QStringList> &folders);
};
