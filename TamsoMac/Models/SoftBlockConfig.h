#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include <optional>

// The soft-block settings with the day's count of paid unlocks; also where hard mode takes its
// blocked sites from.
struct SoftBlockConfig
{
    // Tokens that the first paid unlock of the day costs.
    qint64 costPerOpen = 200;
    // Minutes that a paid unlock lasts.
    qint64 windowMinutes = 15;
    QSet<QString> blockedBundleIds;
    // Bundle identifier to display name of the blocked applications.
    QHash<QString, QString> blockedAppNames;
    // Bare domains.
    QSet<QString> blockedDomains;
    // Website category names whose site lists are blocked as well.
    QSet<QString> blockedCategories;
    // Paid unlocks made on the day todayDate since soft mode was entered.
    qint64 openCount = 0;
    // The day key that openCount belongs to.
    QString todayDate;

    bool operator==(const SoftBlockConfig &other) const = default;

    // The price of the next paid unlock: the cost doubles with every unlock of the day, the doubling
    // stops after 30, and the price stops at the largest number of tokens instead of overflowing.
    qint64 nextOpenCost() const;
    // blockedDomains and the lists of the blocked categories (custom lists read afresh every time).
    QSet<QString> allBlockedDomains() const;

    QJsonObject toJson() const;
    // Every key may be missing or null (then its default); a value of the wrong type gives none.
    static std::optional<SoftBlockConfig> fromJson(const QJsonObject &json);

    QByteArray encode() const;
    static std::optional<SoftBlockConfig> decode(const QByteArray &data);
};
