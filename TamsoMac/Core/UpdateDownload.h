#pragma once

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

#include "platform/Scheduler.h"

class QNetworkAccessManager;
class QNetworkReply;

// Fetches a release archive into a file, reporting its announced size and each piece as it comes.
// Only addresses the app may fetch are asked (https; plain http to this machine alone), redirects
// only to equally safe ones; certificates are always verified. It stops with an error when more
// bytes come than allowed, when the server answers anything but 200, when nothing arrives for
// `stallTimeout`, or when the whole download takes longer than `deadline()` allows for its size (a
// server that trickles a byte at a time never stalls, and would hold the updater for good).
class UpdateDownload final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateDownload)

public:
    struct Callbacks
    {
        std::function<void(qint64 bytes)> lengthKnown;
        std::function<void(qint64 bytes)> received;
        // Once, with none on success or why it failed.
        std::function<void(std::optional<QString> failure)> finished;
    };

    static constexpr std::chrono::seconds stallTimeout {30};
    // The time a download of this many bytes may take in all: at least `minimumDeadline`, else the time
    // the bytes take at `slowestBytesPerSecond`.
    static constexpr std::chrono::minutes minimumDeadline {10};
    static constexpr qint64 slowestBytesPerSecond = 16 * 1024;
    static std::chrono::seconds deadline(qint64 bytes);

    UpdateDownload(const QUrl &url, const QString &filePath, qint64 maxBytes, Callbacks callbacks,
                   QObject *parent = nullptr);
    ~UpdateDownload() override;

    // Stops without calling back.
    void cancel();

private:
    void readAvailable();
    void finish(std::optional<QString> failure);
    void restartStallTimer();

    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
    QFile m_file;
    qint64 m_maxBytes;
    qint64 m_received = 0;
    Callbacks m_callbacks;
    ScheduledTask m_stall;
    ScheduledTask m_deadline;
    bool m_done = false;
};
