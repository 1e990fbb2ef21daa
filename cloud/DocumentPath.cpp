#include "cloud/DocumentPath.h"

#include <QUrl>

DocumentPath::DocumentPath(std::initializer_list<QString> segments)
    : m_segments(segments)
{
}

DocumentPath::DocumentPath(const QStringList &segments)
    : m_segments(segments)
{
}

DocumentPath DocumentPath::child(const QString &segment) const
{
    DocumentPath path = *this;
    path.m_segments.append(segment);
    return path;
}

DocumentPath DocumentPath::parent() const
{
    DocumentPath path = *this;
    if (!path.m_segments.isEmpty())
        path.m_segments.removeLast();
    return path;
}

bool DocumentPath::isValidSegment(const QString &segment)
{
    if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String("..")
        || segment.contains(QLatin1Char('/')))
        return false;
    if (segment.size() > 4 && segment.startsWith(QLatin1String("__")) && segment.endsWith(QLatin1String("__")))
        return false;
    return segment.toUtf8().size() <= 1500;
}

bool DocumentPath::isValid() const
{
    if (m_segments.isEmpty())
        return false;
    for (const QString &segment : m_segments) {
        if (!isValidSegment(segment))
            return false;
    }
    return true;
}

QByteArray DocumentPath::encoded() const
{
    QByteArrayList parts;
    parts.reserve(m_segments.size());
    for (const QString &segment : m_segments)
        parts.append(QUrl::toPercentEncoding(segment));
    return parts.join('/');
}

QString DocumentPath::documentsRoot(const QString &projectId)
{
    return QStringLiteral("projects/") + projectId + QStringLiteral("/databases/(default)/documents");
}

QString DocumentPath::resourceName(const QString &projectId) const
{
    return documentsRoot(projectId) + QLatin1Char('/') + toString();
}

DocumentPath DocumentPath::fromResourceName(const QString &name, const QString &projectId)
{
    const QString root = documentsRoot(projectId) + QLatin1Char('/');
    if (!name.startsWith(root))
        return {};
    return DocumentPath(name.mid(root.size()).split(QLatin1Char('/')));
}
