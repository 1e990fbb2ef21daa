#include "TamsoMac/Helpers/JsonCoding.h"

#include <cmath>
#include <limits>

namespace JsonCoding {

double encodeDate(const QDateTime &date)
{
    return static_cast<double>(date.toMSecsSinceEpoch()) / 1000.0 - static_cast<double>(kSecondsFrom1970To2001);
}

QDateTime decodeDate(double secondsSince2001)
{
    // Converting a larger number to an integer would be undefined; it would also come back as some
    // date of the far past, read as "long over" by whoever checks an end.
    if (!(std::fabs(secondsSince2001) <= kMaxDateSeconds))
        return {};
    const double ms = std::round((secondsSince2001 + static_cast<double>(kSecondsFrom1970To2001)) * 1000.0);
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), Qt::UTC);
}

QString encodeUuid(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> decodeUuid(const QString &text)
{
    // Only the bare 36-character form is a stored identifier; braces or other shapes are not.
    if (text.size() != 36)
        return std::nullopt;
    const QUuid uuid = QUuid::fromString(text);
    if (uuid.isNull() && text != QLatin1String("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return uuid;
}

QJsonArray encodeStringSet(const QSet<QString> &set)
{
    QStringList sorted(set.cbegin(), set.cend());
    sorted.sort();
    return QJsonArray::fromStringList(sorted);
}

QJsonObject encodeStringMap(const QHash<QString, QString> &map)
{
    QJsonObject object;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

bool decodeValue(const QJsonValue &json, QString &out)
{
    if (!json.isString())
        return false;
    out = json.toString();
    return true;
}

bool decodeValue(const QJsonValue &json, qint64 &out)
{
    if (!json.isDouble())
        return false;
    const QVariant v = json.toVariant();
    if (v.typeId() == QMetaType::LongLong) {
        out = v.toLongLong();
        return true;
    }
    const double d = json.toDouble();
    // A whole number inside the integer range; 2^63 itself is out.
    if (!std::isfinite(d) || d != std::trunc(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        return false;
    out = static_cast<qint64>(d);
    return true;
}

bool decodeValue(const QJsonValue &json, int &out)
{
    qint64 wide = 0;
    if (!decodeValue(json, wide) || wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(wide);
    return true;
}

bool decodeValue(const QJsonValue &json, double &out)
{
    if (!json.isDouble())
        return false;
    out = json.toDouble();
    return true;
}

bool decodeValue(const QJsonValue &json, bool &out)
{
    if (!json.isBool())
        return false;
    out = json.toBool();
    return true;
}

bool decodeValue(const QJsonValue &json, QDateTime &out)
{
    double seconds = 0;
    if (!decodeValue(json, seconds))
        return false;
    const QDateTime date = decodeDate(seconds);
    if (!date.isValid())
        return false;
    out = date;
    return true;
}

bool decodeValue(const QJsonValue &json, QUuid &out)
{
    if (!json.isString())
        return false;
    const auto uuid = decodeUuid(json.toString());
    if (!uuid)
        return false;
    out = *uuid;
    return true;
}

bool decodeValue(const QJsonValue &json, QStringList &out)
{
    if (!json.isArray())
        return false;
    QStringList list;
    for (const QJsonValue &item : json.toArray()) {
        if (!item.isString())
            return false;
        list.append(item.toString());
    }
    out = list;
    return true;
}

bool decodeValue(const QJsonValue &json, QSet<QString> &out)
{
    QStringList list;
    if (!decodeValue(json, list))
        return false;
    out = QSet<QString>(list.cbegin(), list.cend());
    return true;
}

bool decodeValue(const QJsonValue &json, QHash<QString, QString> &out)
{
    if (!json.isObject())
        return false;
    const QJsonObject object = json.toObject();
    QHash<QString, QString> map;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return false;
        map.insert(it.key(), it.value().toString());
    }
    out = map;
    return true;
}

bool decodeValue(const QJsonValue &json, QJsonObject &out)
{
    if (!json.isObject())
        return false;
    out = json.toObject();
    return true;
}

bool decodeValue(const QJsonValue &json, QJsonArray &out)
{
    if (!json.isArray())
        return false;
    out = json.toArray();
    return true;
}

} // namespace JsonCoding
