#include "TamsoMac/Core/MacAccountManager.h"

#include <QRegularExpression>
#include <QUuid>

#include <memory>

#include "cloud/AuthClient.h"
#include "cloud/CloudApp.h"
#include "cloud/DocumentClient.h"
#include "cloud/FunctionsClient.h"
#include "platform/HostName.h"
#include "platform/Log.h"
#include "platform/SharedInstances.h"
#include "platform/UserDefaults.h"

MacAccountManager::PairingState MacAccountManager::PairingState::waiting(const QString &rid, const QString &code)
{
    PairingState state(Kind::waiting);
    state.m_rid = rid;
    state.m_code = code;
    return state;
}

MacAccountManager::MacAccountManager()
{
    configure();
    AuthClient *auth = AuthClient::shared();
    // The kept user is read from disk by the auth client's creation: linked before any network answer.
    m_linkedUid = auth->currentUid();
    connect(auth, &AuthClient::authStateChanged, this, [this, auth] {
        // Handled on a later turn with the user of the moment, so that whoever signed in or out (the
        // pairing loop, an unlink, a refused renewal) finishes its own step first.
        const std::optional<QString> uid = auth->currentUid();
        Scheduler::current().post(this, [this, uid] { applyAuthState(uid); });
    });
    if (m_linkedUid)
        startMirror(*m_linkedUid);
}

MacAccountManager::~MacAccountManager()
{
    cancelPairingLoop();
    m_userDocListener.remove();
    m_avatarDownload.cancel();
}

MacAccountManager *MacAccountManager::shared()
{
    return SharedInstances::get<MacAccountManager>();
}

void MacAccountManager::configure()
{
    if (!CloudApp::isConfigured())
        CloudApp::configure(CloudConfig::load());
}

bool MacAccountManager::isBackendConfigured()
{
    return CloudApp::shared()->config().isComplete();
}

CloudCall MacAccountManager::callFunction(const QString &name, const QJsonObject &payload,
                                          const std::optional<QString> &idToken, const QObject *context,
                                          FunctionCallback done)
{
    return FunctionsClient::shared()->call(name, payload, idToken, context, std::move(done));
}

CloudCall MacAccountManager::callAuthedFunction(const QString &name, const QJsonObject &payload, const QObject *context,
                                                FunctionCallback done)
{
    CloudCall call;
    AuthClient *auth = AuthClient::shared();
    if (!auth->currentUid()) {
        Scheduler::current().post(context, [call, done = std::move(done)] {
            if (!call.isCancelled())
                done(CloudError(CloudError::Kind::userAuthenticationRequired));
        });
        return call;
    }
    auth->idToken(context, [call, name, payload, context, done = std::move(done)](const CloudResult<QString> &token) {
        if (call.isCancelled())
            return;
        if (!token) {
            done(token.error());
            return;
        }
        FunctionsClient::shared()->call(name, payload, token.value(), call, context, done);
    });
    return call;
}

QString MacAccountManager::deviceName()
{
    return deviceName(HostName::localizedName());
}

QString MacAccountManager::deviceName(const std::optional<QString> &hostName)
{
    return hostName && !hostName->isEmpty() ? *hostName : QStringLiteral("Linux computer");
}

QString MacAccountManager::deviceId()
{
    // The id names a document on the account, so only the plain 36-character form is kept.
    static const QRegularExpression uuidForm(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    UserDefaults *defaults = UserDefaults::standard();
    if (const std::optional<QString> stored = defaults->load<QString>(
            deviceIdKey,
            [](const QVariant &v) {
                const std::optional<QString> text = UserDefaults::toText(v);
                return text && uuidForm.match(*text).hasMatch() ? text : std::nullopt;
            },
            QStringLiteral("a new device id")))
        return *stored;
    const QString created = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    defaults->set(deviceIdKey, created);
    return created;
}

void MacAccountManager::setLinkedUid(const std::optional<QString> &uid)
{
    if (m_linkedUid == uid)
        return;
    m_linkedUid = uid;
    emit linkedUidChanged();
}

void MacAccountManager::setMirror(const std::optional<MirroredAccount> &mirror)
{
    m_mirror = mirror;
    emit mirrorChanged();
}

void MacAccountManager::setPairing(const PairingState &state)
{
    if (m_pairing == state)
        return;
    m_pairing = state;
    emit pairingChanged();
}

void MacAccountManager::setLinkRevoked(bool revoked)
{
    if (m_linkRevoked == revoked)
        return;
    m_linkRevoked = revoked;
    emit linkRevokedChanged();
}

void MacAccountManager::setLinkedUidForTesting(const std::optional<QString> &uid)
{
    setLinkedUid(uid);
}

void MacAccountManager::setLinkRevokedForTesting(bool revoked)
{
    setLinkRevoked(revoked);
}

void MacAccountManager::setMirrorForTesting(const std::optional<MirroredAccount> &mirror)
{
    setMirror(mirror);
}

void MacAccountManager::setPairingForTesting(const PairingState &state)
{
    cancelPairingLoop();
    setPairing(state);
}

void MacAccountManager::applyAuthState(const std::optional<QString> &uid)
{
    setLinkedUid(uid);
    if (uid)
        startMirror(*uid);
    else
        stopMirror();
}

// ---- pairing ----

void MacAccountManager::startPairing()
{
    if (m_linkedUid)
        return;
    cancelPairingLoop();
    // Retrying helps a network that is down, never settings that are missing.
    if (!isBackendConfigured()) {
        setPairing(PairingState::unavailable());
        return;
    }
    requestPairing(m_pairingGeneration);
}

void MacAccountManager::stopPairing()
{
    cancelPairingLoop();
    setPairing(PairingState::idle());
}

void MacAccountManager::cancelPairingLoop()
{
    // A new generation first: whatever the old loop still has in flight finds itself outdated, even
    // an answer that is already being delivered.
    ++m_pairingGeneration;
    m_pairingCall.cancel();
    m_pairingTimer.cancel();
}

void MacAccountManager::requestPairing(quint64 generation)
{
    if (!isCurrentPairing(generation))
        return;
    setPairing(PairingState::creating());
    const QJsonObject payload {{QStringLiteral("deviceName"), deviceName()}, {QStringLiteral("deviceId"), deviceId()}};
    m_pairingCall = callFunction(QStringLiteral("createLoginRequest"), payload, std::nullopt, this,
                                 [this, generation](const CloudResult<QJsonObject> &result) {
                                     if (!isCurrentPairing(generation))
                                         return;
                                     if (!result) {
                                         pairingFailed(generation);
                                         return;
                                     }
                                     const QJsonObject &answer = result.value();
                                     const QJsonValue rid = answer.value(QLatin1String("rid"));
                                     const QJsonValue code = answer.value(QLatin1String("code"));
                                     const QJsonValue secret = answer.value(QLatin1String("secret"));
                                     // Only a real true: the text "true" is not success.
                                     if (answer.value(QLatin1String("success")) != QJsonValue(true) || !rid.isString()
                                         || !code.isString() || !secret.isString()) {
                                         pairingFailed(generation);
                                         return;
                                     }
                                     // The secret lives only in this loop: never shown, stored or logged.
                                     setPairing(PairingState::waiting(rid.toString(), code.toString()));
                                     pollPairing(generation, rid.toString(), secret.toString());
                                 });
}

void MacAccountManager::pollPairing(quint64 generation, const QString &rid, const QString &secret)
{
    m_pairingTimer = Scheduler::current().after(
        kPairingPollInterval, this, [this, generation, rid, secret] { redeemPairing(generation, rid, secret); });
}

void MacAccountManager::redeemPairing(quint64 generation, const QString &rid, const QString &secret)
{
    if (!isCurrentPairing(generation))
        return;
    const QJsonObject payload {{QStringLiteral("rid"), rid}, {QStringLiteral("secret"), secret}};
    m_pairingCall = callFunction(QStringLiteral("redeemLoginRequest"), payload, std::nullopt, this,
                                 [this, generation, rid, secret](const CloudResult<QJsonObject> &result) {
                                     if (!isCurrentPairing(generation))
                                         return;
                                     // A failed call is as good as "not yet": the same request is asked again.
                                     if (!result) {
                                         pollPairing(generation, rid, secret);
                                         return;
                                     }
                                     const QJsonValue status = result.value().value(QLatin1String("status"));
                                     const QJsonValue token = result.value().value(QLatin1String("token"));
                                     if (!status.isString() || status.toString() == QLatin1String("pending")) {
                                         pollPairing(generation, rid, secret);
                                     } else if (status.toString() == QLatin1String("ok") && token.isString()) {
                                         signInPaired(generation, token.toString());
                                     } else {
                                         // Expired, used, unknown, or confirmed without a token: this request is over.
                                         requestPairing(generation);
                                     }
                                 });
}

void MacAccountManager::signInPaired(quint64 generation, const QString &customToken)
{
    setPairing(PairingState::signingIn());
    m_pairingCall = AuthClient::shared()->signInWithCustomToken(
        customToken, this, [this, generation](const CloudResult<QString> &result) {
            if (!isCurrentPairing(generation))
                return;
            if (result) {
                // The auth-state change makes the user linkedUid and starts the mirror.
                setPairing(PairingState::idle());
                return;
            }
            Log::system(QStringLiteral("TamsoMac: signIn(withCustomToken:) failed: ") + result.error().description());
            pairingFailed(generation);
        });
}

void MacAccountManager::pairingFailed(quint64 generation)
{
    setPairing(PairingState::failed());
    m_pairingTimer
        = Scheduler::current().after(kPairingRetryDelay, this, [this, generation] { requestPairing(generation); });
}

// ---- unlinking and revocation ----

void MacAccountManager::unlink()
{
    stopPairing();
    AuthClient *auth = AuthClient::shared();
    if (!m_linkedUid) {
        auth->signOut();
        return;
    }
    // The sign-out follows the delete, or 3 seconds, whichever comes first; a delete that arrives
    // later still removes the device from the account.
    auto signedOut = std::make_shared<bool>(false);
    const auto signOut = [signedOut] {
        if (std::exchange(*signedOut, true))
            return;
        AuthClient::shared()->signOut();
    };
    const DocumentPath device {QStringLiteral("users"), *m_linkedUid, QStringLiteral("macDevices"), deviceId()};
    DocumentClient::shared()->deleteDocument(device, this, [signOut](const CloudResult<CloudDone> &) { signOut(); });
    Scheduler::current().after(kUnlinkDeleteWait, this, signOut);
}

void MacAccountManager::revokeLink()
{
    if (!m_linkedUid)
        return;
    Log::system(QStringLiteral("TamsoMac: linked account no longer exists — unlinking"));
    unlink();
    setLinkRevoked(true);
}
