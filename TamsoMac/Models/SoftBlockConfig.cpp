#include "TamsoMac/Models/SoftBlockConfig.h"

#include <QJsonDocument>

#include <algorithm>

#include "TamsoMac/Helpers/JsonCoding.h"
#include "TamsoMac/Helpers/Saturating.h"
#include "TamsoMac/Models/CategoryStore.h"
#include "TamsoMac/Models/WebsiteCategory.h"

qint64 SoftBlockConfig::nextOpenCost() const
{
    if (openCount < 0)
        return 0;
    const qint64 multiplier = qint64(1) << std::min<qint64>(openCount, 30);
    return Saturating::multiply(costPerOpen, multiplier);
}

QSet<QString> SoftBlockConfig::allBlockedDomains() const
{
    QSet<QString> result = blockedDomains;
    bool customRead = false;
    std::optional<QHash<QString, QSet<QString>>> custom;
    for (const QString &name : blockedCategories) {
        const auto category = websiteCategoryFromRawValue(name);
        if (!category)
            continue;
        if (!customRead) {
            custom = CategoryStore::shared()->customDomains();
            customRead = true;
        }
        if (custom && custom->contains(name))
            result.unite(custom->value(name));
        else
            result.unite(defaultDomains(*category));
    }
    return result;
}

QJsonObject SoftBlockConfig::toJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("costPerOpen"), costPerOpen);
    json.insert(QStringLiteral("windowMinutes"), windowMinutes);
    json.insert(QStringLiteral("blockedBundleIds"), JsonCoding::encodeStringSet(blockedBundleIds));
    json.insert(QStringLiteral("blockedAppNames"), JsonCoding::encodeStringMap(blockedAppNames));
    json.insert(QStringLiteral("blockedDomains"), JsonCoding::encodeStringSet(blockedDomains));
    json.insert(QStringLiteral("blockedCategories"), JsonCoding::encodeStringSet(blockedCategories));
    json.insert(QStringLiteral("openCount"), openCount);
    json.insert(QStringLiteral("todayDate"), todayDate);
    return json;
}

std::optional<SoftBlockConfig> SoftBlockConfig::fromJson(const QJsonObject &json)
{
    JsonReader reader(json);
    SoftBlockConfig config;
    const auto read = [&reader]<typename T>(const char *key, T &field) {
        field = reader.optional<T>(QLatin1String(key)).value_or(field);
    };
    read("costPerOpen", config.costPerOpen);
    read("windowMinutes", config.windowMinutes);
    read("blockedBundleIds", config.blockedBundleIds);
    read("blockedAppNames", config.blockedAppNames);
    read("blockedDomains", config.blockedDomains);
    read("blockedCategories", config.blockedCategories);
    read("openCount", config.openCount);
    read("todayDate", config.todayDate);
    if (!reader.ok())
        return std::nullopt;
    return config;
}

QByteArray SoftBlockConfig::encode() const
{
    return QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
}

std::optional<SoftBlockConfig> SoftBlockConfig::decode(const QByteArray &data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject())
        return std::nullopt;
    return fromJson(document.object());
}
