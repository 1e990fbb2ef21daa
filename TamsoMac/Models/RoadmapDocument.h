#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The public roadmap document as the document database's REST interface serves it (typed values:
// {"stringValue": …}, {"integerValue": "12"}, {"mapValue": {"fields": …}}, {"arrayValue": {"values": […]}}).
// Damage inside the fields never fails the read; only a body that is not a document does.
struct RoadmapDocument
{
    struct WhatsNew
    {
        QString title;
        QString body;
        bool operator==(const WhatsNew &) const = default;
    };
    struct PollItem
    {
        QString id;
        QString title;
        QString description;
        qint64 votes = 0;
    };

    // The what's-new map was there and readable; whatsNew is then the card (none for an empty title).
    // Without it, a card shown before stays.
    bool hasWhatsNew = false;
    std::optional<WhatsNew> whatsNew;
    // Highest votes first; equal counts in document order.
    QList<PollItem> pollItems;

    // None when the body is not JSON, not an object, or has no "fields" object.
    static std::optional<RoadmapDocument> parse(const QByteArray &body);

    static std::optional<QJsonObject> mapFields(const QJsonValue &value);
    static std::optional<QString> stringValue(const QJsonValue &value);
    // An "integerValue" string of decimal digits (optional sign, 64-bit range), else a "doubleValue"
    // number truncated toward zero (clamped to the 64-bit range), else 0.
    static qint64 intValue(const QJsonValue &value);
};
