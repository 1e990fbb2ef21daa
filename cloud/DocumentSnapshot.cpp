#include "cloud/DocumentSnapshot.h"

#include "cloud/DocumentCodec.h"

std::optional<DocumentSnapshot> DocumentSnapshot::fromRest(const QJsonObject &document, const QString &projectId)
{
    DocumentSnapshot snapshot;
    snapshot.path = DocumentPath::fromResourceName(document.value(QLatin1String("name")).toString(), projectId);
    if (!snapshot.path.isDocument())
        return std::nullopt;
    snapshot.exists = true;
    snapshot.data = DocumentCodec::decodeFields(document.value(QLatin1String("fields")).toObject());
    snapshot.createTime
        = DocumentCodec::parseTimestamp(document.value(QLatin1String("createTime")).toString()).value_or(QDateTime());
    snapshot.updateTime
        = DocumentCodec::parseTimestamp(document.value(QLatin1String("updateTime")).toString()).value_or(QDateTime());
    return snapshot;
}

DocumentSnapshot DocumentSnapshot::missing(const DocumentPath &path)
{
    DocumentSnapshot snapshot;
    snapshot.path = path;
    return snapshot;
}
