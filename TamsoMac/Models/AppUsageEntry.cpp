#include "TamsoMac/Models/AppUsageEntry.h"

#include "TamsoMac/Helpers/JsonCoding.h"

QJsonObject AppUsageEntry::toJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("bundleId"), bundleId);
    json.insert(QStringLiteral("appName"), appName);
    json.insert(QStringLiteral("totalSeconds"), totalSeconds);
    json.insert(QStringLiteral("dateString"), dateString);
    return json;
}

std::optional<AppUsageEntry> AppUsageEntry::fromJson(const QJsonObject &json)
{
    JsonReader reader(json);
    AppUsageEntry entry;
    entry.bundleId = reader.required<QString>(QStringLiteral("bundleId"));
    entry.appName = reader.required<QString>(QStringLiteral("appName"));
    entry.totalSeconds = reader.required<double>(QStringLiteral("totalSeconds"));
    entry.dateString = reader.required<QString>(QStringLiteral("dateString"));
    if (!reader.ok())
        return std::nullopt;
    return entry;
}
