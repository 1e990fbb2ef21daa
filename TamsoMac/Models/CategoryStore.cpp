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
    using Lists = QHash<QString, QSet<QString>>;
    const auto decodeLists = [](const QVariant &stored) -> std::optional<Lists> {
        QJsonParseError error;
        const QJsonDocument document
            = QJsonDocument::fromJson(UserDefaults::toData(stored).value_or(QByteArray()), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return std::nullopt;
        Lists lists;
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
    };
    return UserDefaults::standard()->load<Lists>(key, decodeLists, QStringLiteral("the built-in site lists"));
}
