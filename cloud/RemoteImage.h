#pragma once

#include <QByteArray>
#include <QImage>
#include <QUrl>

#include <chrono>
#include <functional>

#include "cloud/CloudCall.h"
#include "cloud/CloudResult.h"

class QObject;

// Pictures named by addresses that come from documents (the linked avatar's frames, friends' photos).
// Such an address is outside input: only https leaves this machine (plain http to the loopback
// address alone, for the local backend), no credentials go with the request, the download is limited
// in size and time, and decoding refuses a picture that would need more memory than any avatar does.
// Photo services often answer through a redirect: up to three are followed, each only to https.
class RemoteImage
{
public:
    struct Download
    {
        // Exactly as the server sent them, for a cache that keeps what was received.
        QByteArray bytes;
        QImage image;
    };
    using Callback = std::function<void(CloudResult<Download>)>;

    // Fails with insecureURL (nothing sent) for any other scheme or host, or a redirect to one;
    // badServerResponse for an answer other than 200, a redirect without an address or beyond the
    // third, or bytes that hold no picture; and the transport's errors.
    static CloudCall fetch(const QUrl &url, const QObject *context, Callback done);
    // A redirect goes on only to https, or, for the local backend, from plain http on the loopback
    // address to the loopback address again: never down from https to plain http.
    static bool mayFollowRedirect(const QUrl &from, const QUrl &to);

    // The picture in these bytes (any format Qt reads, told by the content), or a null image.
    static QImage decode(const QByteArray &bytes);
    // The same for a file, which is not read at all when it is larger than a download may be.
    static QImage load(const QString &path);

    static constexpr qint64 kMaxBytes = 4 * 1024 * 1024;
    static constexpr std::chrono::seconds kTimeout {20};
    static constexpr int kMaxRedirects = 3;
    // What a decoded picture may take: a 2,048-pixel square in 32-bit colour needs 16.
    static constexpr int kMaxAllocationMegabytes = 16;
};
