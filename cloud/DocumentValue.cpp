#include "cloud/DocumentValue.h"

#include <limits>

std::optional<qint64> DocumentValue::integer(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return value.toLongLong();
    case QMetaType::ULongLong:
        if (value.toULongLong() <= static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
            return value.toLongLong();
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<double> DocumentValue::number(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double)
        return value.toDouble();
    if (const auto whole = integer(value))
        return static_cast<double>(*whole);
    return std::nullopt;
}

std::optional<QString> DocumentValue::text(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    return std::nullopt;
}

std::optional<bool> DocumentValue::boolean(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return std::nullopt;
}

std::optional<QDateTime> DocumentValue::timestamp(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    return std::nullopt;
}

std::optional<QVariantMap> DocumentValue::map(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap();
    return std::nullopt;
}

std::optional<QVariantList> DocumentValue::list(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantList)
        return value.toList();
    return std::nullopt;
}

std::optional<QStringList> DocumentValue::textList(const QVariant &value)
{
    const auto elements = list(value);
    if (!elements)
        return std::nullopt;
    QStringList texts;
    texts.reserve(elements->size());
    for (const QVariant &element : *elements) {
        const auto string = text(element);
        if (!string)
            return std::nullopt;
        texts.append(*string);
    }
    return texts;
}

std::optional<QHash<QString, QString>> DocumentValue::textMap(const QVariant &value)
{
    const auto fields = map(value);
    if (!fields)
        return std::nullopt;
    QHash<QString, QString> texts;
    for (auto it = fields->constBegin(); it != fields->constEnd(); ++it) {
        const auto string = text(it.value());
        if (!string)
            return std::nullopt;
        texts.insert(it.key(), *string);
    }
    return texts;
}

bool DocumentValue::isNull(const QVariant &value)
{
    return value.typeId() == QMetaType::Nullptr;
}
