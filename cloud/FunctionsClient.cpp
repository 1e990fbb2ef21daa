#include "cloud/FunctionsClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>

#include <cmath>

#include "cloud/CloudApp.h"
#include "cloud/HttpClient.h"
#include "platform/Scheduler.h"

namespace {

// JSON has no NaN or infinity; a payload holding one is refused rather than sent as null.
bool isSerialisable(const QJsonValue &value)
{
    if (value.isDouble())
        return std::isfinite(value.toDouble());
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        return std::all_of(array.begin(), array.end(),
                           [](const QJsonValue &element) { return isSerialisable(element); });
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        return std::all_of(object.begin(), object.end(),
                           [](const QJsonValue &element) { return isSerialisable(element); });
    }
    return true;
}

} // namespace

FunctionsClient::FunctionsClient(const CloudConfig &config, HttpClient *http, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_http(http)
{
}

FunctionsClient *FunctionsClient::shared()
{
    return CloudApp::shared()->functions();
}

CloudCall FunctionsClient::call(const QString &name, const QJsonObject &payload, const std::optional<QString> &idToken,
                                const QObject *context, ResultCallback done)
{
    CloudCall handle;
    call(name, payload, idToken, handle, context, std::move(done));
    return handle;
}

void FunctionsClient::call(const QString &name, const QJsonObject &payload, const std::optional<QString> &idToken,
                           CloudCall handle, const QObject *context, ResultCallback done)
{
    Q_ASSERT(context);
    const auto failLater = [&](CloudError error) {
        Scheduler::current().post(context, [handle, done, error] {
            if (!handle.isCancelled())
                done(error);
        });
    };
    if (m_config.functionsBaseUrl.isEmpty()) {
        failLater(CloudError(CloudError::Kind::notConfigured));
        return;
    }
    // A name is one path segment; anything else would address another resource.
    static const QRegularExpression validName(QStringLiteral("^[A-Za-z0-9_-]+$"));
    const QUrl url(m_config.functionsBaseUrl + name, QUrl::StrictMode);
    if (!validName.match(name).hasMatch() || !url.isValid() || url.host().isEmpty()) {
        failLater(CloudError(CloudError::Kind::badURL));
        return;
    }
    if (!isSerialisable(payload)) {
        failLater(CloudError(CloudError::Kind::invalidPayload));
        return;
    }

    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.contentType = "application/json";
    request.bearerToken = idToken;
    request.timeout = kTimeout;
    request.body = QJsonDocument(QJsonObject {{QStringLiteral("data"), payload}}).toJson(QJsonDocument::Compact);

    m_http->send(request, handle, context, [done = std::move(done)](const CloudResult<HttpResponse> &result) {
        // Every error answer of a function, and any other success status, is the same failure; its
        // body is not read.
        const CloudResult<QByteArray> body = successBody(result);
        if (!body) {
            done(body.error());
            return;
        }
        QJsonParseError parseError;
        const QJsonDocument json = QJsonDocument::fromJson(body.value(), &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            done(CloudError(CloudError::Kind::invalidJson, parseError.error).withHttpStatus(200));
            return;
        }
        const QJsonValue inner = json.object().value(QLatin1String("result"));
        if (!json.isObject() || !inner.isObject()) {
            done(CloudError(CloudError::Kind::badServerResponse).withHttpStatus(200));
            return;
        }
        done(inner.toObject());
    });
}
