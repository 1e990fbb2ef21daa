#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QVariantMap>

#include <optional>

#include "cloud/DocumentPath.h"

// One document as read: its path, whether it exists, and its fields decoded to plain values.
struct DocumentSnapshot
{
    DocumentPath path;
    bool exists = false;
    QVariantMap data;
    QDateTime createTime;
    QDateTime updateTime;

    QString id() const { return path.id(); }
    QVariant value(const QString &key) const { return data.value(key); }

    // A document of the REST form ({"name", "fields", "createTime", "updateTime"}); nullopt when its
    // name is not a document of `projectId`.
    static std::optional<DocumentSnapshot> fromRest(const QJsonObject &document, const QString &projectId);
    static DocumentSnapshot missing(const DocumentPath &path);

    bool operator==(const DocumentSnapshot &other) const = default;
};

// The documents a query returned, in the service's order.
struct QuerySnapshot
{
    QList<DocumentSnapshot> documents;

    bool operator==(const QuerySnapshot &other) const = default;
};
