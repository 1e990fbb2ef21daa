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
// bytes come than allowed, when the server answers anything but 200, or when nothing arrives for
// `stallTimeout`.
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
    bool m_done = false;
};
