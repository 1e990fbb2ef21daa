#include "TamsoMac/Models/HardBlockSession.h"

#include <QJsonDocument>

#include <algorithm>

#include "TamsoMac/Helpers/JsonCoding.h"
#include "platform/Clock.h"

QString HardBlockSession::remainingFormatted() const
{
    const qint64 left = std::max<qint64>(0, Clock::current().now().msecsTo(endDate)) / 1000;
    const qint64 hours = left / 3600;
    const qint64 minutes = (left % 3600) / 60;
    const qint64 seconds = left % 60;
    const auto twoDigits = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (left < 3600)
        return QString::number(minutes) + QLatin1Char(':') + twoDigits(seconds);
    return QString::number(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') + twoDigits(seconds);
}

QJsonObject HardBlockSession::toJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("id"), JsonCoding::encodeUuid(id));
    json.insert(QStringLiteral("blockedBundleIds"), JsonCoding::encodeStringSet(blockedBundleIds));
    json.insert(QStringLiteral("blockedAppNames"), JsonCoding::encodeStringMap(blockedAppNames));
    json.insert(QStringLiteral("stakedTokens"), stakedTokens);
    json.insert(QStringLiteral("startDate"), JsonCoding::encodeDate(startDate));
    json.insert(QStringLiteral("endDate"), JsonCoding::encodeDate(endDate));
    json.insert(QStringLiteral("gracePeriodEnd"), JsonCoding::encodeDate(gracePeriodEnd));
    json.insert(QStringLiteral("settlesViaServer"), settlesViaServer);
    if (uid)
        json.insert(QStringLiteral("uid"), *uid);
    return json;
}

std::optional<HardBlockSession> HardBlockSession::fromJson(const QJsonObject &json)
{
    JsonReader reader(json);
    HardBlockSession session;
    session.id = reader.required<QUuid>(QStringLiteral("id"));
    session.blockedBundleIds = reader.required<QSet<QString>>(QStringLiteral("blockedBundleIds"));
    session.blockedAppNames = reader.required<QHash<QString, QString>>(QStringLiteral("blockedAppNames"));
    session.stakedTokens = reader.required<qint64>(QStringLiteral("stakedTokens"));
    session.startDate = reader.required<QDateTime>(QStringLiteral("startDate"));
    session.endDate = reader.required<QDateTime>(QStringLiteral("endDate"));
    session.gracePeriodEnd = reader.required<QDateTime>(QStringLiteral("gracePeriodEnd"));
    session.settlesViaServer = reader.optional<bool>(QStringLiteral("settlesViaServer")).value_or(false);
    session.uid = reader.optional<QString>(QStringLiteral("uid"));
    if (!reader.ok())
        return std::nullopt;
    return session;
}

QByteArray HardBlockSession::encode() const
{
    return QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
}

std::optional<HardBlockSession> HardBlockSession::decode(const QByteArray &data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject())
        return std::nullopt;
    return fromJson(document.object());
}
