#pragma once

#include <QHash>
#include <QList>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

#include "TamsoMac/Models/MacTokenTransaction.h"
#include "cloud/CloudCall.h"
#include "cloud/CloudResult.h"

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

    using FunctionCallback = std::function<void(CloudResult<QJsonObject>)>;

    MacAccountManager();
    static MacAccountManager *shared();

    // Configures the cloud backend from the built-in settings (and the settings file) once; later
    // calls change nothing.
    static void configure();
    // Whether the configured backend names everything linking needs.
    static bool isBackendConfigured();
    // Calls a cloud function with the signed-in user's ID token; `done` gets the function's "result"
    // object. Fails with userAuthenticationRequired, sending nothing, while nobody is signed in.
    static CloudCall callAuthedFunction(const QString &name, const QJsonObject &payload, const QObject *context,
                                        FunctionCallback done);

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
    // One call of the convention, with the token when given (the pairing calls send none).
    static CloudCall callFunction(const QString &name, const QJsonObject &payload,
                                  const std::optional<QString> &idToken, const QObject *context, FunctionCallback done);

    std::optional<QString> m_linkedUid;
    std::optional<MirroredAccount> m_mirror;
};
