#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>

#include <optional>

// The document database's typed-value JSON ({"integerValue": "5"}, {"mapValue": {"fields": …}}) and
// plain values. Decoded values are: qint64 for integers and for doubles that hold a whole number,
// double, bool, QString, QDateTime (UTC) for timestamps, QByteArray for bytes, QVariantMap for maps
// (and geo points), QVariantList for arrays, and a null QVariant holding nullptr for null. A value of
// an unknown type decodes to an invalid QVariant and a map leaves such a field out.
class DocumentCodec
{
public:
    static QVariant decodeValue(const QJsonValue &typed);
    static QVariantMap decodeFields(const QJsonObject &fields);

    // Integers of every width, double, bool, QString, QDateTime, QByteArray, maps, lists and string
    // lists; an invalid or null QVariant (and anything else) becomes null.
    static QJsonObject encodeValue(const QVariant &value);
    static QJsonObject encodeFields(const QVariantMap &fields);

    // RFC 3339 with up to nine digits of fraction ("2026-03-10T12:00:00.123456Z", "+03:00" offsets).
    static std::optional<QDateTime> parseTimestamp(const QString &text);
    static QString formatTimestamp(const QDateTime &time);

    static QVariant null() { return QVariant::fromValue(nullptr); }
};
