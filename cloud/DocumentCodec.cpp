#include "cloud/DocumentCodec.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

std::optional<double> specialDouble(const QString &text)
{
    if (text == QLatin1String("NaN"))
        return std::numeric_limits<double>::quiet_NaN();
    if (text == QLatin1String("Infinity"))
        return std::numeric_limits<double>::infinity();
    if (text == QLatin1String("-Infinity"))
        return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

QVariant decodeDouble(double value)
{
    // 2^63 is exact in a double; everything below it in magnitude fits a qint64.
    constexpr double kLimit = 9223372036854775808.0;
    if (std::isfinite(value) && std::trunc(value) == value && value > -kLimit && value < kLimit)
        return QVariant::fromValue(static_cast<qint64>(value));
    return QVariant(value);
}

QVariant decodeInteger(const QJsonValue &value)
{
    if (value.isString()) {
        bool ok = false;
        const qint64 number = value.toString().toLongLong(&ok);
        return ok ? QVariant::fromValue(number) : QVariant();
    }
    if (value.isDouble()) {
        const QVariant number = decodeDouble(value.toDouble());
        return number.typeId() == QMetaType::LongLong ? number : QVariant();
    }
    return {};
}

} // namespace

QVariant DocumentCodec::decodeValue(const QJsonValue &typed)
{
    const QJsonObject object = typed.toObject();
    if (object.size() != 1)
        return {};
    const QString type = object.constBegin().key();
    const QJsonValue value = object.constBegin().value();

    if (type == QLatin1String("nullValue"))
        return null();
    if (type == QLatin1String("booleanValue"))
        return value.isBool() ? QVariant(value.toBool()) : QVariant();
    if (type == QLatin1String("integerValue"))
        return decodeInteger(value);
    if (type == QLatin1String("doubleValue")) {
        if (value.isDouble())
            return decodeDouble(value.toDouble());
        if (const auto special = specialDouble(value.toString()))
            return QVariant(*special);
        return {};
    }
    if (type == QLatin1String("timestampValue")) {
        const auto time = parseTimestamp(value.toString());
        return time ? QVariant(*time) : QVariant();
    }
    if (type == QLatin1String("stringValue") || type == QLatin1String("referenceValue"))
        return value.isString() ? QVariant(value.toString()) : QVariant();
    if (type == QLatin1String("bytesValue")) {
        const auto bytes
            = QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        return bytes ? QVariant(*bytes) : QVariant();
    }
    if (type == QLatin1String("geoPointValue")) {
        const QJsonObject point = value.toObject();
        return QVariantMap {{QStringLiteral("latitude"), point.value(QLatin1String("latitude")).toDouble()},
                            {QStringLiteral("longitude"), point.value(QLatin1String("longitude")).toDouble()}};
    }
    if (type == QLatin1String("arrayValue")) {
        if (!value.isObject())
            return {};
        QVariantList list;
        const QJsonArray values = value.toObject().value(QLatin1String("values")).toArray();
        for (const QJsonValue &element : values) {
            const QVariant decoded = decodeValue(element);
            if (decoded.isValid())
                list.append(decoded);
        }
        return list;
    }
    if (type == QLatin1String("mapValue")) {
        if (!value.isObject())
            return {};
        return decodeFields(value.toObject().value(QLatin1String("fields")).toObject());
    }
    return {};
}

QVariantMap DocumentCodec::decodeFields(const QJsonObject &fields)
{
    QVariantMap map;
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
        const QVariant decoded = decodeValue(it.value());
        if (decoded.isValid())
            map.insert(it.key(), decoded);
    }
    return map;
}

QJsonObject DocumentCodec::encodeValue(const QVariant &value)
{
    const auto typed = [](const char *type, const QJsonValue &inner) {
        return QJsonObject {{QLatin1String(type), inner}};
    };
    switch (value.typeId()) {
    case QMetaType::Bool:
        return typed("booleanValue", value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return typed("integerValue", QString::number(value.toLongLong()));
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return typed("integerValue", QString::number(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (std::isnan(number))
            return typed("doubleValue", QStringLiteral("NaN"));
        if (std::isinf(number))
            return typed("doubleValue", number > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity"));
        return typed("doubleValue", number);
    }
    case QMetaType::QString:
        return typed("stringValue", value.toString());
    case QMetaType::QDateTime:
        return typed("timestampValue", formatTimestamp(value.toDateTime()));
    case QMetaType::QByteArray:
        return typed("bytesValue", QString::fromLatin1(value.toByteArray().toBase64()));
    case QMetaType::QVariantMap:
        return typed("mapValue", QJsonObject {{QStringLiteral("fields"), encodeFields(value.toMap())}});
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QJsonArray values;
        for (const QVariant &element : value.toList())
            values.append(encodeValue(element));
        QJsonObject array;
        if (!values.isEmpty())
            array.insert(QStringLiteral("values"), values);
        return typed("arrayValue", array);
    }
    default:
        return typed("nullValue", QJsonValue::Null);
    }
}

QJsonObject DocumentCodec::encodeFields(const QVariantMap &fields)
{
    QJsonObject object;
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
        object.insert(it.key(), encodeValue(it.value()));
    return object;
}

std::optional<QDateTime> DocumentCodec::parseTimestamp(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})[Tt](\\d{2}):(\\d{2}):(\\d{2})(?:\\.(\\d{1,9}))?"
                       "(?:([Zz])|([+-])(\\d{2}):(\\d{2}))$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&match](int group) { return match.captured(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    const QString fraction = match.captured(7);
    const int milliseconds = fraction.isEmpty() ? 0 : (fraction + QStringLiteral("00")).left(3).toInt();
    const QTime time(number(4), number(5), number(6), milliseconds);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    int offsetSeconds = 0;
    if (match.captured(8).isEmpty()) {
        offsetSeconds = (number(10) * 3600 + number(11) * 60) * (match.captured(9) == QLatin1String("-") ? -1 : 1);
    }
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

QString DocumentCodec::formatTimestamp(const QDateTime &time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}
