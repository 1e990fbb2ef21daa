#include "cloud/CloudConfig.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonValue>

#include "platform/Log.h"
#include "platform/Paths.h"

#ifndef TAMSO_CLOUD_PROJECT_ID
#define TAMSO_CLOUD_PROJECT_ID ""
#endif
#ifndef TAMSO_CLOUD_API_KEY
#define TAMSO_CLOUD_API_KEY ""
#endif
#ifndef TAMSO_CLOUD_FUNCTIONS_BASE_URL
#define TAMSO_CLOUD_FUNCTIONS_BASE_URL ""
#endif

namespace {

std::optional<CloudConfig> &testOverride()
{
    static std::optional<CloudConfig> config;
    return config;
}

QString withTrailingSlash(const QString &url)
{
    return url.isEmpty() || url.endsWith(QLatin1Char('/')) ? url : url + QLatin1Char('/');
}

QString withoutTrailingSlash(QString url)
{
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

} // namespace

CloudConfig CloudConfig::builtIn()
{
    CloudConfig config;
    config.projectId = QStringLiteral(TAMSO_CLOUD_PROJECT_ID);
    config.apiKey = QStringLiteral(TAMSO_CLOUD_API_KEY);
    config.authEndpoint = QStringLiteral("https://identitytoolkit.googleapis.com");
    config.tokenEndpoint = QStringLiteral("https://securetoken.googleapis.com");
    config.documentsEndpoint = QStringLiteral("https://firestore.googleapis.com");
    config.functionsBaseUrl = withTrailingSlash(QStringLiteral(TAMSO_CLOUD_FUNCTIONS_BASE_URL));
    return config;
}

QString CloudConfig::filePath()
{
    const QString fromEnvironment = qEnvironmentVariable("TAMSO_CLOUD_CONFIG");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return Paths::config() + QStringLiteral("/TamsoMac/cloud.json");
}

CloudConfig CloudConfig::load()
{
    if (testOverride())
        return *testOverride();
    CloudConfig config = builtIn();
    QFile file(filePath());
    if (!file.exists())
        return config;
    if (!file.open(QIODevice::ReadOnly)) {
        Log::system(QStringLiteral("TamsoMac: cloud settings file could not be read — using the built-in settings"));
        return config;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject() || !config.apply(document.object()))
        Log::system(QStringLiteral("TamsoMac: cloud settings file is not valid — using the built-in settings"));
    return config;
}

bool CloudConfig::apply(const QJsonObject &json)
{
    CloudConfig next = *this;
    const auto text = [&json](const char *key, QString &out) {
        const QJsonValue value = json.value(QLatin1String(key));
        if (value.isUndefined())
            return true;
        if (!value.isString())
            return false;
        out = value.toString();
        return true;
    };
    const auto seconds = [&json](const char *key, std::chrono::milliseconds &out) {
        const QJsonValue value = json.value(QLatin1String(key));
        if (value.isUndefined())
            return true;
        if (!value.isDouble() || !(value.toDouble() > 0) || value.toDouble() > 86400)
            return false;
        out = std::chrono::milliseconds(qRound64(value.toDouble() * 1000));
        return true;
    };
    const bool ok = text("projectId", next.projectId) && text("apiKey", next.apiKey)
        && text("authEndpoint", next.authEndpoint) && text("tokenEndpoint", next.tokenEndpoint)
        && text("documentsEndpoint", next.documentsEndpoint) && text("functionsBaseUrl", next.functionsBaseUrl)
        && seconds("documentPollSeconds", next.documentPollInterval)
        && seconds("queryPollSeconds", next.queryPollInterval) && seconds("firstRetrySeconds", next.firstRetryDelay)
        && seconds("maxRetrySeconds", next.maxRetryDelay);
    if (!ok)
        return false;
    next.authEndpoint = withoutTrailingSlash(next.authEndpoint);
    next.tokenEndpoint = withoutTrailingSlash(next.tokenEndpoint);
    next.documentsEndpoint = withoutTrailingSlash(next.documentsEndpoint);
    next.functionsBaseUrl = withTrailingSlash(next.functionsBaseUrl);
    *this = next;
    return true;
}

QJsonObject CloudConfig::toJson() const
{
    const auto inSeconds = [](std::chrono::milliseconds ms) { return static_cast<double>(ms.count()) / 1000.0; };
    return {
        {QStringLiteral("projectId"), projectId},
        {QStringLiteral("apiKey"), apiKey},
        {QStringLiteral("authEndpoint"), authEndpoint},
        {QStringLiteral("tokenEndpoint"), tokenEndpoint},
        {QStringLiteral("documentsEndpoint"), documentsEndpoint},
        {QStringLiteral("functionsBaseUrl"), functionsBaseUrl},
        {QStringLiteral("documentPollSeconds"), inSeconds(documentPollInterval)},
        {QStringLiteral("queryPollSeconds"), inSeconds(queryPollInterval)},
        {QStringLiteral("firstRetrySeconds"), inSeconds(firstRetryDelay)},
        {QStringLiteral("maxRetrySeconds"), inSeconds(maxRetryDelay)},
    };
}

QStringList CloudConfig::missingSettings() const
{
    QStringList missing;
    const std::pair<const char *, const QString *> settings[] = {
        {"projectId", &projectId},
        {"apiKey", &apiKey},
        {"authEndpoint", &authEndpoint},
        {"tokenEndpoint", &tokenEndpoint},
        {"documentsEndpoint", &documentsEndpoint},
        {"functionsBaseUrl", &functionsBaseUrl},
    };
    for (const auto &[key, value] : settings) {
        if (value->trimmed().isEmpty())
            missing.append(QLatin1String(key));
    }
    return missing;
}

void CloudConfig::setOverrideForTesting(const std::optional<CloudConfig> &config)
{
    testOverride() = config;
}
