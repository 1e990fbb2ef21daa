#pragma once

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QVariant>

#include <optional>

// Typed reads of decoded document values (DocumentCodec): each gives nothing when the value is of
// another type, so "a key of the wrong type counts as missing" is one call.
class DocumentValue
{
public:
    // An integer (doubles holding a whole number were decoded as integers); not a bool.
    static std::optional<qint64> integer(const QVariant &value);
    // Any number, integer or not.
    static std::optional<double> number(const QVariant &value);
    static std::optional<QString> text(const QVariant &value);
    static std::optional<bool> boolean(const QVariant &value);
    static std::optional<QDateTime> timestamp(const QVariant &value);
    static std::optional<QVariantMap> map(const QVariant &value);
    static std::optional<QVariantList> list(const QVariant &value);
    // An array whose every element is a text.
    static std::optional<QStringList> textList(const QVariant &value);
    // A map whose every value is a text.
    static std::optional<QHash<QString, QString>> textMap(const QVariant &value);
    static bool isNull(const QVariant &value);
};
