#pragma once

#include <QString>

// Why a cloud request failed. The description is fixed text of our own: never a token, a key, an
// address or a body, so an error can be logged or shown as it is.
class CloudError
{
public:
    enum class Kind {
        // The function call convention's own answers.
        badURL,
        badServerResponse,
        userAuthenticationRequired,
        // The body was not JSON at all.
        invalidJson,
        // A payload that JSON cannot carry (a number that is not finite).
        invalidPayload,
        // The transport: no connection, a broken TLS handshake, a time-out, a cancelled request.
        networkError,
        timedOut,
        cancelled,
        // A plain-http address that is not the loopback: refused before anything is sent.
        insecureURL,
        // The settings name no backend.
        notConfigured,
        // The authentication service refused the credentials (bad custom token, revoked refresh
        // token, disabled user); with a refresh token this also ends the sign-in.
        authRejected,
        // The sign-in could not be renewed just now (a refusal that says nothing about the user, such
        // as a wrong API key): the user stays signed in and a later request tries again.
        authRefreshFailed,
        // The sign-in could not be read from the keyring in this run.
        secretStoreUnavailable,
        // A document request that the service answered with an error; code() holds its status code.
        document,
    };

    // Status codes of the document service (the gRPC codes).
    enum DocumentCode {
        invalidArgument = 3,
        notFound = 5,
        permissionDenied = 7,
        resourceExhausted = 8,
        internal = 13,
        unavailable = 14,
        unauthenticated = 16,
    };

    explicit CloudError(Kind kind, int code = 0, const QString &description = {});

    Kind kind() const { return m_kind; }
    int code() const { return m_code; }
    QString description() const;

    // Worth trying again later: the network, a time-out, a busy or failing server.
    bool isTransient() const;

    // The answer's HTTP status for document requests (0 when none came).
    int httpStatus() const { return m_httpStatus; }
    CloudError &withHttpStatus(int status);

    bool operator==(const CloudError &other) const = default;

private:
    Kind m_kind;
    int m_code;
    int m_httpStatus = 0;
    QString m_description;
};

const char *toString(CloudError::Kind kind);
