#include "cloud/DocumentQuery.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include "cloud/DocumentCodec.h"

namespace {

// A field name as a field path: plain names as they are, others quoted in backticks.
QString fieldPath(const QString &field)
{
    static const QRegularExpression simple(QStringLiteral("^[A-Za-z_][A-Za-z_0-9]*$"));
    if (simple.match(field).hasMatch())
        return field;
    QString quoted = field;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('`'), QLatin1String("\\`"));
    return QLatin1Char('`') + quoted + QLatin1Char('`');
}

} // namespace

DocumentQuery::DocumentQuery(const DocumentPath &collection)
    : m_collection(collection)
{
}

DocumentQuery &DocumentQuery::whereEqualTo(const QString &field, const QVariant &value)
{
    m_filters.append({field, value});
    return *this;
}

bool DocumentQuery::isValid() const
{
    if (!m_collection.isCollection())
        return false;
    for (const auto &filter : m_filters) {
        if (filter.first.isEmpty())
            return false;
    }
    return true;
}

QJsonObject DocumentQuery::structuredQuery() const
{
    QJsonArray filters;
    for (const auto &[field, value] : m_filters) {
        filters.append(QJsonObject {
            {QStringLiteral("fieldFilter"),
             QJsonObject {{QStringLiteral("field"), QJsonObject {{QStringLiteral("fieldPath"), fieldPath(field)}}},
                          {QStringLiteral("op"), QStringLiteral("EQUAL")},
                          {QStringLiteral("value"), DocumentCodec::encodeValue(value)}}}});
    }
    QJsonObject query {
        {QStringLiteral("from"), QJsonArray {QJsonObject {{QStringLiteral("collectionId"), m_collection.id()}}}}};
    if (filters.size() == 1) {
        query.insert(QStringLiteral("where"), filters.first());
    } else if (filters.size() > 1) {
        query.insert(QStringLiteral("where"),
                     QJsonObject {{QStringLiteral("compositeFilter"),
                                   QJsonObject {{QStringLiteral("op"), QStringLiteral("AND")},
                                                {QStringLiteral("filters"), filters}}}});
    }
    return query;
}

QString DocumentQuery::key() const
{
    return QString::fromLatin1(m_collection.encoded()) + QLatin1Char('?')
        + QString::fromUtf8(QJsonDocument(structuredQuery()).toJson(QJsonDocument::Compact));
}
