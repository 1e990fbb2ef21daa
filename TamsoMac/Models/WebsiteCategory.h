#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// Kinds of websites that a block can name as a whole. A blocked category adds its site list (the
// built-in one, or the user's own where one is stored) to the blocked sites.
enum class WebsiteCategory {
    social,
    video,
    news,
    adult,
    dating,
    gambling,
    shopping,
    gaming,
    work,
    productivity,
    streaming,
    forums,
    crypto,
    sports,
};

// The name as stored in blocked categories and custom lists: "Social", "Video", ...
QString rawValue(WebsiteCategory category);
std::optional<WebsiteCategory> websiteCategoryFromRawValue(const QString &text);
// The built-in sites, bare lower-case domains.
const QSet<QString> &defaultDomains(WebsiteCategory category);
const QList<WebsiteCategory> &allWebsiteCategories();
