#include "TamsoMac/Core/UpdateFeed.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRegularExpression>

#include "cloud/HttpClient.h"

namespace {

constexpr int kSignatureBytes = 64;

std::optional<QList<quint64>> versionParts(const QString &version)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9}){0,3}$"));
    if (!pattern.match(version).hasMatch())
        return std::nullopt;
    QList<quint64> parts;
    for (const QString &part : version.split(QLatin1Char('.')))
        parts.append(part.toULongLong());
    return parts;
}

} // namespace

std::optional<UpdateFeed> UpdateFeed::parse(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue version = object.value(QLatin1String("version"));
    const QJsonValue url = object.value(QLatin1String("url"));
    const QJsonValue size = object.value(QLatin1String("size"));
    const QJsonValue signature = object.value(QLatin1String("signature"));
    if (!version.isString() || !url.isString() || !size.isDouble() || !signature.isString())
        return std::nullopt;

    UpdateFeed feed;
    feed.version = version.toString();
    if (!versionParts(feed.version))
        return std::nullopt;
    feed.url = QUrl(url.toString(), QUrl::StrictMode);
    if (!HttpClient::isAllowedUrl(feed.url))
        return std::nullopt;
    const double bytes = size.toDouble();
    if (!(bytes >= 1 && bytes <= double(maxArchiveSize)) || bytes != double(qint64(bytes)))
        return std::nullopt;
    feed.size = qint64(bytes);
    const auto decoded
        = QByteArray::fromBase64Encoding(signature.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != kSignatureBytes)
        return std::nullopt;
    feed.signature = decoded.decoded;
    return feed;
}

QByteArray UpdateFeed::toJson() const
{
    const QJsonObject object {
        {QStringLiteral("version"), version},
        {QStringLiteral("url"), url.toString(QUrl::FullyEncoded)},
        {QStringLiteral("size"), size},
        {QStringLiteral("signature"), QString::fromLatin1(signature.toBase64())},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

std::optional<int> UpdateFeed::compareVersions(const QString &a, const QString &b)
{
    const auto left = versionParts(a);
    const auto right = versionParts(b);
    if (!left || !right)
        return std::nullopt;
    // Missing parts count as 0: "1.2" and "1.2.0" name the same release.
    for (qsizetype i = 0; i < std::max(left->size(), right->size()); ++i) {
        const quint64 x = left->value(i, 0);
        const quint64 y = right->value(i, 0);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}
