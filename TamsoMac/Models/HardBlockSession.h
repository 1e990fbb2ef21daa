#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

// One hard session: applications locked until endDate, tokens staked on holding out. Sites are
// blocked through the soft settings' blocked sites, not here.
struct HardBlockSession
{
    // Also the session identifier that server-settled operations carry.
    QUuid id;
    QSet<QString> blockedBundleIds;
    QHash<QString, QString> blockedAppNames;
    qint64 stakedTokens = 0;
    QDateTime startDate;
    QDateTime endDate;
    // Until then the session may still be cancelled with a refund.
    QDateTime gracePeriodEnd;
    // Fixed from the account link at the start: the server settles the session.
    bool settlesViaServer = false;
    // The linked account when the session started.
    std::optional<QString> uid;

    bool operator==(const HardBlockSession &other) const = default;

    // Time left by the clock now: "m:ss" under an hour, "h:mm:ss" from an hour on, "0:00" once over.
    QString remainingFormatted() const;

    // "uid" is left out when there is none.
    QJsonObject toJson() const;
    // settlesViaServer may be missing (false), uid missing or null; every other key is required.
    static std::optional<HardBlockSession> fromJson(const QJsonObject &json);

    QByteArray encode() const;
    static std::optional<HardBlockSession> decode(const QByteArray &data);
};
