#include "TamsoMac/Models/RoadmapDocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

std::optional<qint64> strictInteger(const QString &text)
{
    int digitsFrom = 0;
    if (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')))
        digitsFrom = 1;
    if (text.size() <= digitsFrom)
        return std::nullopt;
    for (int i = digitsFrom; i < text.size(); ++i) {
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return std::nullopt;
    }
    // toLongLong refuses what leaves the 64-bit range; it also takes the leading "+".
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<QJsonObject> RoadmapDocument::mapFields(const QJsonValue &value)
{
    const QJsonValue map = value.toObject().value(QStringLiteral("mapValue"));
    const QJsonValue fields = map.toObject().value(QStringLiteral("fields"));
    if (!value.isObject() || !map.isObject() || !fields.isObject())
        return std::nullopt;
    return fields.toObject();
}

std::optional<QString> RoadmapDocument::stringValue(const QJsonValue &value)
{
    const QJsonValue text = value.toObject().value(QStringLiteral("stringValue"));
    if (!value.isObject() || !text.isString())
        return std::nullopt;
    return text.toString();
}

qint64 RoadmapDocument::intValue(const QJsonValue &value)
{
    if (!value.isObject())
        return 0;
    const QJsonObject object = value.toObject();
    const QJsonValue integer = object.value(QStringLiteral("integerValue"));
    if (integer.isString()) {
        if (const std::optional<qint64> parsed = strictInteger(integer.toString()))
            return *parsed;
    }
    const QJsonValue number = object.value(QStringLiteral("doubleValue"));
    if (!number.isDouble())
        return 0;
    const double d = std::trunc(number.toDouble());
    // A count beyond what a vote tally can hold is shown at the nearest end rather than stopping the read.
    if (std::isnan(d))
        return 0;
    if (d >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (d <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(d);
}

std::optional<RoadmapDocument> RoadmapDocument::parse(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return std::nullopt;
    const QJsonValue fieldsValue = json.object().value(QStringLiteral("fields"));
    if (!fieldsValue.isObject())
        return std::nullopt;
    const QJsonObject fields = fieldsValue.toObject();

    RoadmapDocument document;
    if (const std::optional<QJsonObject> whatsNew = mapFields(fields.value(QStringLiteral("whatsNew")))) {
        document.hasWhatsNew = true;
        const QString title = stringValue(whatsNew->value(QStringLiteral("title"))).value_or(QString());
        if (!title.isEmpty())
            document.whatsNew
                = WhatsNew {title, stringValue(whatsNew->value(QStringLiteral("body"))).value_or(QString())};
    }

    const QJsonValue values = fields.value(QStringLiteral("pollItems"))
                                  .toObject()
                                  .value(QStringLiteral("arrayValue"))
                                  .toObject()
                                  .value(QStringLiteral("values"));
    const QJsonArray array = values.toArray();
    const bool allObjects
        = values.isArray() && std::all_of(array.begin(), array.end(), [](const QJsonValue &v) { return v.isObject(); });
    if (allObjects) {
        for (const QJsonValue &element : array) {
            const std::optional<QJsonObject> item = mapFields(element);
            if (!item)
                continue;
            PollItem poll;
            poll.id = stringValue(item->value(QStringLiteral("id")))
                          .value_or(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
            poll.title = stringValue(item->value(QStringLiteral("title"))).value_or(QString());
            if (poll.title.isEmpty())
                continue;
            poll.description = stringValue(item->value(QStringLiteral("description"))).value_or(QString());
            poll.votes = intValue(item->value(QStringLiteral("votes")));
            document.pollItems.append(poll);
        }
    }
    std::stable_sort(document.pollItems.begin(), document.pollItems.end(),
                     [](const PollItem &a, const PollItem &b) { return a.votes > b.votes; });
    return document;
}
