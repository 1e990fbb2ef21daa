#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "cloud/CloudCall.h"
#include "cloud/CloudConfig.h"
#include "cloud/CloudResult.h"
#include "cloud/HttpClient.h"
#include "platform/Scheduler.h"

class SecretStore;

// The signed-in user of the authentication service: custom-token sign-in, the ID token that every
// authenticated request carries (cached while valid, renewed shortly before it expires, one renewal
// for any number of callers), and the user kept across restarts (the refresh token in the keyring,
// the user id beside the other application data). When the keyring cannot keep the secret, the user
// stays signed in for this run only.
class AuthClient final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AuthClient)

public:
    using TokenCallback = std::function<void(CloudResult<QString>)>;

    // Why the service ended the sign-in: the refresh token or the user is no longer valid.
    enum class Rejection { tokenExpired, invalidRefreshToken, userDisabled, userNotFound, invalidGrant };

    AuthClient(const CloudConfig &config, HttpClient *http, std::shared_ptr<SecretStore> secrets,
               QObject *parent = nullptr);
    ~AuthClient() override;

    // The configured backend's client (configures it from the settings on first use).
    static AuthClient *shared();

    // The user kept from an earlier run or signed in since; known at once after creation.
    std::optional<QString> currentUid() const { return m_uid; }

    // Signs in with a custom token; `done` gets the new user's id. Replaces a user already signed in.
    CloudCall signInWithCustomToken(const QString &customToken, const QObject *context,
                                    std::function<void(CloudResult<QString>)> done);

    // The current user's ID token: the cached one while it has more than kRefreshMargin to live,
    // else a renewed one. Fails with userAuthenticationRequired when nobody is signed in, and with
    // authRejected (after signing the user out) when the service says the sign-in is over. Any other
    // failure to renew (a refusal for another reason, a server error, no network) keeps the user and
    // fails with an error worth retrying; the next request tries again.
    void idToken(const QObject *context, TokenCallback done, bool forceRefresh = false);

    // Forgets the user here and in the keyring. Signing out nobody does nothing.
    void signOut();

    // Why the service ended the last sign-in, so that a screen can say "account disabled"; none after
    // a sign-out of our own and once a new user signs in.
    std::optional<Rejection> lastRejection() const { return m_lastRejection; }

    static constexpr std::chrono::minutes kRefreshMargin {5};
    // How long a keyring read may take before waiting callers are told it is unavailable.
    static constexpr std::chrono::seconds kSecretReadTimeout {20};

    // Where the kept user's id is written: Application Support/TamsoMac/cloud-session.json.
    static QString sessionFilePath();

signals:
    // A user signed in, or the user was signed out; currentUid() tells which.
    void authStateChanged();

private:
    enum class SecretState { none, loading, loaded, unavailable };

    struct Waiter
    {
        QPointer<const QObject> context;
        TokenCallback done;
    };

    QString secretKey() const;
    void restoreSession();
    void readSecret();
    void persistSession(quint64 generation);
    void clearStoredSession();
    void startRefresh();
    void finishRefresh(quint64 generation, const CloudResult<HttpResponse> &result);
    void resolveWaiters(const CloudResult<QString> &result);
    void rejectSignIn(Rejection reason);
    void failRefresh(const CloudError &error);
    bool hasFreshToken() const;

    CloudConfig m_config;
    HttpClient *m_http;
    std::shared_ptr<SecretStore> m_secrets;

    std::optional<QString> m_uid;
    QString m_refreshToken;
    QString m_idToken;
    QDateTime m_idTokenExpiry;
    SecretState m_secretState = SecretState::none;
    bool m_loggedKeyringProblem = false;
    // Set by the first failed renewal since the last good one, so an outage logs one line, not one
    // per listener poll.
    bool m_loggedRefreshTrouble = false;
    std::optional<Rejection> m_lastRejection;
    // Bumped by every sign-in and sign-out, so an answer for an earlier user is dropped.
    quint64 m_generation = 0;

    QList<Waiter> m_waiters;
    bool m_refreshing = false;
    CloudCall m_refreshCall;
    ScheduledTask m_secretTimeout;
};
