#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QVariant>

#include "cloud/DocumentPath.h"

// A query on one collection (top-level or under a document) with equality filters, all of which a
// document must meet.
class DocumentQuery
{
public:
    explicit DocumentQuery(const DocumentPath &collection);

    DocumentQuery &whereEqualTo(const QString &field, const QVariant &value);

    const DocumentPath &collection() const { return m_collection; }
    const QList<QPair<QString, QVariant>> &filters() const { return m_filters; }

    bool isValid() const;
    // The "structuredQuery" of a runQuery request.
    QJsonObject structuredQuery() const;
    // Equal for queries that ask the same thing (listeners on them share one poller).
    QString key() const;

private:
    DocumentPath m_collection;
    QList<QPair<QString, QVariant>> m_filters;
};
