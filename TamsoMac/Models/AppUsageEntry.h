#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The start of a usage or unlock key that names a website ("web:" and the domain) rather than an app.
inline const QString kWebKeyPrefix = QStringLiteral("web:");

// The time of one application or one website on one local day.
struct AppUsageEntry
{
    // The application's bundle identifier, or "web:" followed by the site for a website.
    QString bundleId;
    // The display name; the bare domain for a website.
    QString appName;
    double totalSeconds = 0.0;
    // The day key "yyyy-MM-dd".
    QString dateString;

    bool operator==(const AppUsageEntry &other) const = default;

    QString id() const { return bundleId + QLatin1Char('_') + dateString; }

    QJsonObject toJson() const;
    // All four keys are required.
    static std::optional<AppUsageEntry> fromJson(const QJsonObject &json);
};
