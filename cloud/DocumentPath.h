#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

// A path in the document database, built from single segments ("users", uid, "macDevices", id).
// A segment that is empty, ".", "..", holds "/" or is reserved ("__x__") makes the path invalid, so an
// id that came from outside can never reach another collection or document; requests on an invalid
// path fail without being sent. Segments are percent-encoded one by one on the wire.
class DocumentPath
{
public:
    DocumentPath() = default;
    DocumentPath(std::initializer_list<QString> segments);
    explicit DocumentPath(const QStringList &segments);

    DocumentPath child(const QString &segment) const;
    DocumentPath parent() const;

    bool isValid() const;
    // An even number of segments names a document, an odd number a collection.
    bool isDocument() const { return isValid() && m_segments.size() % 2 == 0; }
    bool isCollection() const { return isValid() && m_segments.size() % 2 == 1; }

    const QStringList &segments() const { return m_segments; }
    // The last segment: a document's id, a collection's name.
    QString id() const { return m_segments.isEmpty() ? QString() : m_segments.last(); }
    // "users/u1": the segments joined, for keys and comparisons (ids never hold "/").
    QString toString() const { return m_segments.join(QLatin1Char('/')); }
    // The form that goes into a request address: every segment percent-encoded.
    QByteArray encoded() const;

    static bool isValidSegment(const QString &segment);
    // The path in a resource name "projects/p/databases/(default)/documents/users/u1" of `projectId`.
    static DocumentPath fromResourceName(const QString &name, const QString &projectId);
    // The resource name of this path in `projectId`'s default database.
    QString resourceName(const QString &projectId) const;
    static QString documentsRoot(const QString &projectId);

    bool operator==(const DocumentPath &other) const = default;

private:
    QStringList m_segments;
};
