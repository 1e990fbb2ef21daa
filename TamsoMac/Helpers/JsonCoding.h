#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QUuid>

#include <optional>

// The stored form of every record: dates as seconds since 2001-01-01 00:00:00 UTC, identifiers as
// upper-case UUID texts (either case is read).
namespace JsonCoding {

inline constexpr qint64 kSecondsFrom1970To2001 = 978307200;

// Stored dates reach ten thousand years either side of 2001; a number beyond that (or not finite) is no
// date, and decodeDate() gives an invalid QDateTime for it.
inline constexpr double kMaxDateSeconds = 10'000 * 365.2425 * 86'400;

double encodeDate(const QDateTime &date);
QDateTime decodeDate(double secondsSince2001);
QString encodeUuid(const QUuid &uuid);
std::optional<QUuid> decodeUuid(const QString &text);
// Sets of texts as arrays (sorted, so that equal sets give equal files); maps of texts as objects.
QJsonArray encodeStringSet(const QSet<QString> &set);
QJsonObject encodeStringMap(const QHash<QString, QString> &map);

// One decoder per stored type; false when the JSON value is not of that type.
bool decodeValue(const QJsonValue &json, QString &out);
bool decodeValue(const QJsonValue &json, qint64 &out);
bool decodeValue(const QJsonValue &json, int &out);
bool decodeValue(const QJsonValue &json, double &out);
bool decodeValue(const QJsonValue &json, bool &out);
bool decodeValue(const QJsonValue &json, QDateTime &out);
bool decodeValue(const QJsonValue &json, QUuid &out);
bool decodeValue(const QJsonValue &json, QStringList &out);
bool decodeValue(const QJsonValue &json, QSet<QString> &out);
bool decodeValue(const QJsonValue &json, QHash<QString, QString> &out);
bool decodeValue(const QJsonValue &json, QJsonObject &out);
bool decodeValue(const QJsonValue &json, QJsonArray &out);

// A stored array of records, read entry by entry so that one damaged entry costs only itself: `decode`
// reads one object (none when it cannot), and `skipped` hears the index of each entry it could not.
// None when the data is not a JSON array at all.
template<typename T, typename Decode, typename Skipped>
std::optional<QList<T>> decodeEach(const QByteArray &data, Decode decode, Skipped skipped)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isArray())
        return std::nullopt;
    const QJsonArray array = document.array();
    QList<T> records;
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (std::optional<T> record = decode(array.at(i).toObject()))
            records.append(std::move(*record));
        else
            skipped(i);
    }
    return records;
}

} // namespace JsonCoding

// Reads one JSON object by the records' rules: a required key must be present, not null and of its
// type; an optional key may be missing or null, but a value of the wrong type makes the whole record
// unreadable. Read every field, then ask ok().
class JsonReader
{
public:
    explicit JsonReader(const QJsonObject &object)
        : m_object(object)
    {
    }

    template<typename T> T required(const QString &key)
    {
        T value {};
        const QJsonValue json = m_object.value(key);
        if (json.isUndefined() || json.isNull() || !JsonCoding::decodeValue(json, value)) {
            m_ok = false;
            return T {};
        }
        return value;
    }

    template<typename T> std::optional<T> optional(const QString &key)
    {
        const QJsonValue json = m_object.value(key);
        if (json.isUndefined() || json.isNull())
            return std::nullopt;
        T value {};
        if (!JsonCoding::decodeValue(json, value)) {
            m_ok = false;
            return std::nullopt;
        }
        return value;
    }

    bool ok() const { return m_ok; }

private:
    QJsonObject m_object;
    bool m_ok = true;
};
