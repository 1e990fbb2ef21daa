#include "cloud/CloudApp.h"

#include "cloud/AuthClient.h"
#include "cloud/DocumentClient.h"
#include "cloud/FunctionsClient.h"
#include "cloud/HttpClient.h"
#include "cloud/SecretStore.h"
#include "platform/Log.h"
#include "platform/SharedInstances.h"

CloudApp::CloudApp()
    : CloudApp(CloudConfig::load(), SecretStore::createDefault())
{
}

CloudApp::CloudApp(const CloudConfig &config, std::shared_ptr<SecretStore> secrets)
    : m_config(config)
    , m_http(new HttpClient(this))
    , m_auth(new AuthClient(config, m_http, std::move(secrets), this))
    , m_documents(new DocumentClient(config, m_http, m_auth, this))
    , m_functions(new FunctionsClient(config, m_http, this))
{
    if (!config.isComplete()) {
        Log::system(QStringLiteral("TamsoMac: no cloud backend is configured (missing: ")
                    + config.missingSettings().join(QStringLiteral(", "))
                    + QStringLiteral(") — account linking is unavailable"));
    }
}

CloudApp::~CloudApp() = default;

bool CloudApp::isConfigured()
{
    return SharedInstances::exists<CloudApp>();
}

void CloudApp::configure(const CloudConfig &config)
{
    if (isConfigured())
        return;
    SharedInstances::install(std::make_unique<CloudApp>(config, SecretStore::createDefault()));
}

CloudApp *CloudApp::shared()
{
    return SharedInstances::get<CloudApp>();
}

void CloudApp::replaceForTesting(const CloudConfig &config, std::shared_ptr<SecretStore> secrets)
{
    SharedInstances::install(std::make_unique<CloudApp>(config, std::move(secrets)));
}
