#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

// Where a user's own site list per website category may be kept. The system only reads it: a list
// stored here for a category replaces that category's built-in list, even when it is empty.
class CategoryStore
{
public:
    // The user-defaults key of the custom lists: data holding a JSON object from category name to an
    // array of site texts.
    const QString key = QStringLiteral("TamsoMac_CustomCategoryDomains");

    static CategoryStore *shared();

    // The stored lists, read afresh on every call; none when absent or not of that form, so that every
    // category falls back to its built-in list.
    std::optional<QHash<QString, QSet<QString>>> customDomains() const;
};
