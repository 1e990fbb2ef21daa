#include "cloud/HttpClient.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <memory>

#include "platform/Scheduler.h"

namespace {

void deliverLater(const QObject *context, HttpClient::Callback done, CloudResult<HttpResponse> result, CloudCall call)
{
    Scheduler::current().post(context, [done = std::move(done), result = std::move(result), call] {
        if (!call.isCancelled())
            done(result);
    });
}

} // namespace

CloudResult<QByteArray> successBody(const CloudResult<HttpResponse> &result)
{
    if (!result)
        return result.error();
    if (result.value().status != 200)
        return CloudError(CloudError::Kind::badServerResponse).withHttpStatus(result.value().status);
    return result.value().body;
}

HttpClient::HttpClient(QObject *parent)
    : QObject(parent)
{
}

HttpClient::~HttpClient() = default;

QNetworkAccessManager *HttpClient::network()
{
    // Made on the first request: an app without an account or an update feed never needs one.
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    return m_network;
}

bool HttpClient::isAllowedUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

CloudCall HttpClient::send(const HttpRequest &request, const QObject *context, Callback done)
{
    CloudCall call;
    send(request, call, context, std::move(done));
    return call;
}

void HttpClient::send(const HttpRequest &request, CloudCall call, const QObject *context, Callback done)
{
    Q_ASSERT(context);
    if (call.isCancelled())
        return;
    if (!request.url.isValid() || request.url.host().isEmpty()) {
        deliverLater(context, std::move(done), CloudError(CloudError::Kind::badURL), call);
        return;
    }
    if (!isAllowedUrl(request.url)) {
        deliverLater(context, std::move(done), CloudError(CloudError::Kind::insecureURL), call);
        return;
    }

    QNetworkRequest networkRequest(request.url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    networkRequest.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("tamso"));
    if (!request.contentType.isEmpty())
        networkRequest.setRawHeader(QByteArrayLiteral("Content-Type"), request.contentType);
    if (request.bearerToken)
        networkRequest.setRawHeader(QByteArrayLiteral("Authorization"), "Bearer " + request.bearerToken->toUtf8());

    QNetworkReply *reply = request.body.isEmpty() && request.method == "GET"
        ? network()->get(networkRequest)
        : network()->sendCustomRequest(networkRequest, request.method, request.body);

    ++m_active;
    connect(reply, &QObject::destroyed, this, [this] { --m_active; });

    // What ended the reply early, if we did.
    auto timedOut = std::make_shared<bool>(false);
    auto tooLarge = std::make_shared<bool>(false);
    QPointer<const QObject> guard(context);

    const ScheduledTask timeout = Scheduler::current().after(request.timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    call.attach(reply, timeout);

    const qint64 maxBytes = request.maxResponseBytes;
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, tooLarge, maxBytes](qint64 received, qint64 total) {
        // A declared length over the limit ends the download before its body arrives.
        if ((received > maxBytes || total > maxBytes) && !*tooLarge) {
            *tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this,
            [reply, call, guard, timedOut, tooLarge, done = std::move(done)]() mutable {
                CloudCall owner = call;
                owner.detach(reply);
                reply->deleteLater();
                if (owner.isCancelled() || !guard)
                    return;
                const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
                if (*tooLarge) {
                    done(CloudError(CloudError::Kind::badServerResponse).withHttpStatus(status.toInt()));
                    return;
                }
                if (*timedOut) {
                    done(CloudError(CloudError::Kind::timedOut));
                    return;
                }
                const QNetworkReply::NetworkError error = reply->error();
                if (error == QNetworkReply::OperationCanceledError) {
                    done(CloudError(CloudError::Kind::cancelled));
                    return;
                }
                // A status with an error of the content, protocol or server kind is an answer; an error
                // of the connection (closed midway, TLS) leaves the body cut short.
                if (status.isValid()
                    && (error == QNetworkReply::NoError || error >= QNetworkReply::ContentAccessDenied)) {
                    QUrl location;
                    if (reply->hasRawHeader("Location"))
                        location = reply->url().resolved(QUrl::fromEncoded(reply->rawHeader("Location")));
                    done(HttpResponse {status.toInt(), reply->readAll(), location});
                    return;
                }
                // The reply's own error text carries the address (and with it the API key): keep it out.
                done(CloudError(CloudError::Kind::networkError));
            });
}
