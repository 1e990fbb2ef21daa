#include "TamsoMac/Core/MacAccountManager.h"

#include "cloud/AuthClient.h"
#include "cloud/CloudApp.h"
#include "cloud/FunctionsClient.h"
#include "platform/Scheduler.h"
#include "platform/SharedInstances.h"

MacAccountManager::MacAccountManager() = default;

MacAccountManager *MacAccountManager::shared()
{
    return SharedInstances::get<MacAccountManager>();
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
