#include "cloud/CloudError.h"

namespace {

bool isTransientStatus(int status)
{
    return status >= 500 || status == 429 || status == 408;
}

} // namespace

CloudError::CloudError(Kind kind, int code, const QString &description)
    : m_kind(kind)
    , m_code(code)
    , m_description(description)
{
}

QString CloudError::description() const
{
    if (!m_description.isEmpty())
        return m_description;
    switch (m_kind) {
    case Kind::badURL:
        return QStringLiteral("the request address is not valid");
    case Kind::badServerResponse:
        return QStringLiteral("the server sent an unexpected answer");
    case Kind::userAuthenticationRequired:
        return QStringLiteral("nobody is signed in");
    case Kind::invalidJson:
        return QStringLiteral("the answer is not valid JSON");
    case Kind::invalidPayload:
        return QStringLiteral("the request holds a value JSON cannot carry");
    case Kind::networkError:
        return QStringLiteral("the server could not be reached");
    case Kind::timedOut:
        return QStringLiteral("the request timed out");
    case Kind::cancelled:
        return QStringLiteral("the request was cancelled");
    case Kind::insecureURL:
        return QStringLiteral("the address is not https; nothing was sent");
    case Kind::notConfigured:
        return QStringLiteral("no cloud backend is configured");
    case Kind::authRejected:
        return QStringLiteral("the sign-in was refused");
    case Kind::authRefreshFailed:
        return QStringLiteral("the service refused to renew the sign-in");
    case Kind::secretStoreUnavailable:
        return QStringLiteral("the keyring could not be read");
    case Kind::document:
        return QStringLiteral("the document service answered with status %1").arg(m_code);
    }
    return {};
}

bool CloudError::isTransient() const
{
    switch (m_kind) {
    case Kind::networkError:
    case Kind::timedOut:
    case Kind::secretStoreUnavailable:
    case Kind::authRefreshFailed:
        return true;
    case Kind::invalidJson:
        return true;
    case Kind::badServerResponse:
        // A garbled success is the server's hiccup as much as a 503 is.
        return m_httpStatus == 0 || m_httpStatus == 200 || isTransientStatus(m_httpStatus);
    case Kind::document:
        return isTransientStatus(m_httpStatus);
    default:
        return false;
    }
}

CloudError &CloudError::withHttpStatus(int status)
{
    m_httpStatus = status;
    return *this;
}

const char *toString(CloudError::Kind kind)
{
    switch (kind) {
    case CloudError::Kind::badURL:
        return "badURL";
    case CloudError::Kind::badServerResponse:
        return "badServerResponse";
    case CloudError::Kind::userAuthenticationRequired:
        return "userAuthenticationRequired";
    case CloudError::Kind::invalidJson:
        return "invalidJson";
    case CloudError::Kind::invalidPayload:
        return "invalidPayload";
    case CloudError::Kind::networkError:
        return "networkError";
    case CloudError::Kind::timedOut:
        return "timedOut";
    case CloudError::Kind::cancelled:
        return "cancelled";
    case CloudError::Kind::insecureURL:
        return "insecureURL";
    case CloudError::Kind::notConfigured:
        return "notConfigured";
    case CloudError::Kind::authRejected:
        return "authRejected";
    case CloudError::Kind::authRefreshFailed:
        return "authRefreshFailed";
    case CloudError::Kind::secretStoreUnavailable:
        return "secretStoreUnavailable";
    case CloudError::Kind::document:
        return "document";
    }
    return "?";
}
