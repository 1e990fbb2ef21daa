#pragma once

#include <QObject>

#include <memory>

#include "cloud/CloudConfig.h"

class AuthClient;
class DocumentClient;
class FunctionsClient;
class HttpClient;
class SecretStore;

// The configured backend: its settings and the clients that talk to it, one set per process.
// configure() takes effect once; every client reached through shared() before that configures the
// backend from the settings file.
class CloudApp final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CloudApp)

public:
    CloudApp();
    CloudApp(const CloudConfig &config, std::shared_ptr<SecretStore> secrets);
    ~CloudApp() override;

    static bool isConfigured();
    // The first call creates the clients with these settings; later calls change nothing.
    static void configure(const CloudConfig &config);
    static CloudApp *shared();
    // Replaces the configured backend (tests: a restart with the same keyring).
    static void replaceForTesting(const CloudConfig &config, std::shared_ptr<SecretStore> secrets);

    const CloudConfig &config() const { return m_config; }
    HttpClient *http() const { return m_http; }
    AuthClient *auth() const { return m_auth; }
    DocumentClient *documents() const { return m_documents; }
    FunctionsClient *functions() const { return m_functions; }

private:
    CloudConfig m_config;
    HttpClient *m_http;
    AuthClient *m_auth;
    DocumentClient *m_documents;
    FunctionsClient *m_functions;
};
