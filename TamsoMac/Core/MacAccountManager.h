#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

#include "TamsoMac/Models/MacTokenTransaction.h"

// The link to the phone account. Every model reads the linked account through here: while no account
// is linked, linkedUid() is empty and there is no mirrored account document.
class MacAccountManager final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacAccountManager)

public:
    // The linked user's cloud document as the desktop reads it.
    struct MirroredAccount
    {
        qint64 streak = 0;
        qint64 tokenBalance = 0;
        std::optional<QString> nickname;
        std::optional<QString> displayName;
        std::optional<QString> referralCode;
        qint64 inviteCount = 0;
        QSet<QString> claimedRewards;
        QHash<QString, QString> avatarFrameURLs;
        // The account's recent token movements, as the phone lists them.
        QList<MacTokenTransaction> transactions;
    };

    MacAccountManager();
    static MacAccountManager *shared();

    std::optional<QString> linkedUid() const { return m_linkedUid; }
    const std::optional<MirroredAccount> &mirror() const { return m_mirror; }

    // Set by the account link and the mirror as the link changes (and by tests).
    void setLinkedUid(const std::optional<QString> &uid);
    void setMirror(const std::optional<MirroredAccount> &mirror);

signals:
    void linkedUidChanged();
    // Emitted on every mirror snapshot, changed or not.
    void mirrorChanged();

private:
    std::optional<QString> m_linkedUid;
    std::optional<MirroredAccount> m_mirror;
};
