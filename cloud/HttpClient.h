#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

#include "cloud/CloudCall.h"
#include "cloud/CloudResult.h"

class QNetworkAccessManager;

struct HttpRequest
{
    QByteArray method = "GET";
    QUrl url;
    // Sent as the Content-Type header when not empty.
    QByteArray contentType;
    QByteArray body;
    // Sent as "Authorization: Bearer <token>"; no header at all when absent.
    std::optional<QString> bearerToken;
    std::chrono::milliseconds timeout {std::chrono::seconds(15)};
    // A longer answer is cut off and fails as badServerResponse.
    qint64 maxResponseBytes = 32 * 1024 * 1024;
};

struct HttpResponse
{
    int status = 0;
    QByteArray body;
    // Where a redirect sends the client (its Location, resolved against the address asked); redirects
    // are never followed here.
    QUrl location;
};

// The body of an answer with status 200; the transport's error as it is, and badServerResponse (with
// the status, the body unread) for any other answer.
CloudResult<QByteArray> successBody(const CloudResult<HttpResponse> &result);

// The one way the cloud clients go on the wire. Certificates are always verified; only https leaves
// this machine (plain http is allowed to the loopback address alone, for the local test backend);
// redirects are not followed, so a token never travels to an address it was not meant for. Answers of
// every status come back as responses; only the transport fails. Nothing here logs.
class HttpClient final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HttpClient)

public:
    using Callback = std::function<void(CloudResult<HttpResponse>)>;

    explicit HttpClient(QObject *parent = nullptr);
    ~HttpClient() override;

    // Sends one request as a step of `call`; `done` runs later on this thread (never within the call),
    // unless the call was cancelled or `context` is gone.
    void send(const HttpRequest &request, CloudCall call, const QObject *context, Callback done);
    CloudCall send(const HttpRequest &request, const QObject *context, Callback done);

    // Requests on the wire now (diagnostics, and tests that wait for quiet).
    int activeRequests() const { return m_active; }

    // Whether a request to this address may leave (https, or http to the loopback address).
    static bool isAllowedUrl(const QUrl &url);

private:
    QNetworkAccessManager *network();

    QNetworkAccessManager *m_network = nullptr;
    int m_active = 0;
};
