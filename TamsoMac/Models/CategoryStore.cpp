#include "TamsoMac/Models/CategoryStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/SharedInstances.h"
#include "platform/UserDefaults.h"

CategoryStore *CategoryStore::shared()
{
    return SharedInstances::get<CategoryStore>();
}

std::optional<QHash<QString, QSet<QString>>> CategoryStore::customDomains() const
{
    const auto data = UserDefaults::standard()->data(key);
    if (!data)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    QHash<QString, QSet<QString>> lists;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // One entry of another form makes the whole value unreadable.
        if (!it.value().isArray())
            return std::nullopt;
        QSet<QString> sites;
        for (const QJsonValue &site : it.value().toArray()) {
            if (!site.isString())
                return std::nullopt;
            sites.insert(site.toString());
        }
        lists.insert(it.key(), sites);
    }
    return lists;
}
