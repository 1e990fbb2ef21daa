#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <optional>

#include "TamsoMac/Models/MacAvatarFrame.h"
#include "TamsoMac/Models/MacTokenTransaction.h"
#include "cloud/CloudCall.h"
#include "cloud/CloudResult.h"
#include "cloud/ListenerRegistration.h"
#include "platform/Scheduler.h"

struct DocumentSnapshot;

// The link to the phone account, and the one way the rest of the app learns about it.
//
// Linking: the pairing view calls startPairing() while it is shown and stopPairing() when it closes;
// the loop asks the cloud for a pairing request, publishes it as pairing() == waiting(rid, code) for
// the view to draw, polls until the phone confirms and signs in with the custom token it gets back.
// The sign-in is kept across restarts, so a kept user is linkedUid() from the moment the manager
// exists, before any network answer.
//
// While linked, the manager mirrors the user's cloud document into mirror() (the balance, streak,
// names, invite progress and recent transactions that the screens show instead of local figures),
// hands the account's avatar frames to MacAvatarStore, and starts and stops the challenge and friend
// mirrors with it. A link ends by unlink() (settings) or by revocation, when the document is gone or
// its read is refused; linkRevoked() then stays set until the next link.
//
// Models that switch between local and server-settled behaviour read linkedUid() and listen to
// linkedUidChanged(); authenticated cloud functions go through callAuthedFunction().
class MacAccountManager final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacAccountManager)

public:
    // Where the pairing loop is. Being linked is linkedUid(), not a pairing state.
    class PairingState
    {
    public:
        enum class Kind {
            // No pairing under way (also after a sign-in and after stopPairing()).
            idle,
            // Asking the cloud for a new pairing request.
            creating,
            // A request is open: rid() goes into the QR code, code() is what the phone user may type.
            waiting,
            // The phone confirmed; signing in with the token it sent.
            signingIn,
            // The last attempt failed; a new one starts 3 seconds later.
            failed,
            // This copy names no account service: there is nothing to ask, so no loop runs.
            unavailable,
        };

        PairingState() = default;
        static PairingState idle() { return PairingState(Kind::idle); }
        static PairingState creating() { return PairingState(Kind::creating); }
        static PairingState waiting(const QString &rid, const QString &code);
        static PairingState signingIn() { return PairingState(Kind::signingIn); }
        static PairingState failed() { return PairingState(Kind::failed); }
        static PairingState unavailable() { return PairingState(Kind::unavailable); }

        Kind kind() const { return m_kind; }
        // Empty in every state but waiting.
        QString rid() const { return m_rid; }
        QString code() const { return m_code; }

        bool operator==(const PairingState &other) const = default;

    private:
        explicit PairingState(Kind kind)
            : m_kind(kind)
        {
        }

        Kind m_kind = Kind::idle;
        QString m_rid;
        QString m_code;
    };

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
        // Frame name ("bigJoy", …) → image address.
        QHash<QString, QString> avatarFrameURLs;
        // The account's recent token movements, as the phone lists them.
        QList<MacTokenTransaction> transactions;

        bool operator==(const MirroredAccount &other) const = default;

        // Reads a user document's fields over `previous`: every field is replaced (a key that is
        // missing or of the wrong type gives the field's empty value), except the transactions, which
        // stay as they were when the document holds no list of them.
        static MirroredAccount fromDocument(const QVariantMap &fields, const MirroredAccount &previous);
    };

    using FunctionCallback = std::function<void(CloudResult<QJsonObject>)>;

    // The creation steps run here: the backend is configured, a user kept from an earlier run becomes
    // linkedUid(), and its mirror starts. Use shared(); tests create one to simulate a restart.
    MacAccountManager();
    ~MacAccountManager() override;
    static MacAccountManager *shared();

    // Configures the cloud backend from the built-in settings (and the settings file) once; later
    // calls change nothing.
    static void configure();
    // Whether the configured backend names everything linking needs.
    static bool isBackendConfigured();
    // Calls a cloud function with the signed-in user's ID token; `done` gets the function's "result"
    // object. Fails with userAuthenticationRequired, sending nothing, while nobody is signed in.
    // Callers read the business answer (a success flag, a reason) out of the result themselves.
    static CloudCall callAuthedFunction(const QString &name, const QJsonObject &payload, const QObject *context,
                                        FunctionCallback done);

    // This computer's name as the pairing request (and the pairing view's link) carries it: the
    // desktop's pretty host name, else the host name, else what it is ("Linux computer"), so the phone
    // never lists a computer that is not there.
    static QString deviceName();
    static QString deviceName(const std::optional<QString> &hostName);
    // This computer's id on the account ("MacLinkDeviceId"): an upper-case UUID made the first time
    // it is needed and kept for good, unlinking included. A stored text that is not a UUID is replaced.
    static QString deviceId();

    // The cloud user id of the linked account; none while not linked. It follows the auth client's
    // user on the event-loop turn after a sign-in or sign-out.
    std::optional<QString> linkedUid() const { return m_linkedUid; }
    // The linked user's document; none while not linked and until its first snapshot arrives.
    const std::optional<MirroredAccount> &mirror() const { return m_mirror; }
    // Reads the linked user's document now, besides the listener's regular reads, and returns the
    // read's number (0 while not linked). Numbers grow with each read asked for.
    quint64 readMirrorNow();
    // The newest read asked for by readMirrorNow() whose answer is in mirror() (0 for none yet): what
    // the server held when that read was made, or later, is what the mirror shows.
    quint64 answeredMirrorRead() const { return m_answeredMirrorRead; }
    PairingState pairing() const { return m_pairing; }
    // Set when a link ended because the account was gone or refused; cleared when a mirror starts.
    bool linkRevoked() const { return m_linkRevoked; }

    // Starts a fresh pairing loop (a running one is abandoned). Does nothing while linked; without an
    // account service configured it says so (unavailable) and starts none.
    void startPairing();
    // Abandons the pairing loop: nothing it had under way writes pairing() or signs in afterwards.
    void stopPairing();
    // Ends the link: deletes this computer's device document on the account (waiting at most 3
    // seconds for it) and signs out, which stops the mirror. The device id, the outbox, the ledger
    // and the cached avatar frames stay.
    void unlink();

    // Stand-ins for the real link in tests and the screen gallery, for models and screens that only
    // read it; neither touches the cloud.
    void setLinkedUidForTesting(const std::optional<QString> &uid);
    void setLinkRevokedForTesting(bool revoked);
    void setMirrorForTesting(const std::optional<MirroredAccount> &mirror);
    // Puts the pairing in a state with no loop behind it (a running loop is abandoned).
    void setPairingForTesting(const PairingState &state);

    // The folder of the cached avatar frames, "<key>.png" each.
    static QString linkedAvatarFolder();

    static constexpr std::chrono::seconds kPairingPollInterval {2};
    static constexpr std::chrono::seconds kPairingRetryDelay {3};
    static constexpr std::chrono::seconds kUnlinkDeleteWait {3};
    static inline const QString deviceIdKey = QStringLiteral("MacLinkDeviceId");

signals:
    void pairingChanged();
    void linkedUidChanged();
    // Emitted on every mirror snapshot, changed or not.
    void mirrorChanged();
    void linkRevokedChanged();

private:
    // One call of the convention, with the token when given (the pairing calls send none).
    static CloudCall callFunction(const QString &name, const QJsonObject &payload,
                                  const std::optional<QString> &idToken, const QObject *context, FunctionCallback done);

    void setLinkedUid(const std::optional<QString> &uid);
    void setMirror(const std::optional<MirroredAccount> &mirror);
    void setPairing(const PairingState &state);
    void setLinkRevoked(bool revoked);
    void applyAuthState(const std::optional<QString> &uid);

    // The pairing loop's steps. Each carries the loop's generation and does nothing once another
    // loop has started or the loop was stopped.
    bool isCurrentPairing(quint64 generation) const { return generation == m_pairingGeneration; }
    void requestPairing(quint64 generation);
    void pollPairing(quint64 generation, const QString &rid, const QString &secret);
    void redeemPairing(quint64 generation, const QString &rid, const QString &secret);
    void signInPaired(quint64 generation, const QString &customToken);
    void pairingFailed(quint64 generation);
    void cancelPairingLoop();

    void revokeLink();

    void startMirror(const QString &uid);
    void stopMirror();
    void handleUserDocument(const CloudResult<DocumentSnapshot> &event);
    void syncLinkedAvatar(const QHash<QString, QString> &urls);
    void downloadFrame(quint64 pass, int index, QHash<QString, QString> urls, QMap<MacAvatarFrame, QImage> frames);
    static QMap<MacAvatarFrame, QImage> loadCachedFrames();

    // The challenge and friend mirrors follow the account mirror: started with the linked user's id
    // when it starts, stopped when it stops.
    void startChallengesMirror(const QString &uid);
    void stopChallengesMirror();
    void startFriendsMirror(const QString &uid);
    void stopFriendsMirror();

    PairingState m_pairing;
    std::optional<QString> m_linkedUid;
    std::optional<MirroredAccount> m_mirror;
    bool m_linkRevoked = false;

    quint64 m_pairingGeneration = 0;
    CloudCall m_pairingCall;
    ScheduledTask m_pairingTimer;

    ListenerRegistration m_userDocListener;
    // When the document shown in mirror() was last written on the server: an older answer that arrives
    // late never takes its place.
    QDateTime m_mirrorUpdateTime;
    quint64 m_mirrorReadsAsked = 0;
    quint64 m_answeredMirrorRead = 0;
    CloudCall m_mirrorRead;
    quint64 m_avatarPass = 0;
    CloudCall m_avatarDownload;
    QHash<QString, QString> m_lastAvatarURLs;
};
