#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// Where the cloud backend lives and how often the listeners look at it. Built-in values come from the
// build (empty ones mean "no backend configured"); a configuration file can replace any of them, so a
// development build can point at the local test backend. Nothing here is a secret: the API key only
// names the project to the authentication service.
struct CloudConfig
{
    QString projectId;
    QString apiKey;
    // The authentication service (custom-token sign-in), the token service (refresh), the document
    // database; each an https origin, optionally with a path prefix.
    QString authEndpoint;
    QString tokenEndpoint;
    QString documentsEndpoint;
    // The functions' address; a function's address is this followed by its name. Ends in "/".
    QString functionsBaseUrl;

    // Listeners poll. Each poll of a document is one billed read, each poll of a query one per
    // document it returns, so the defaults stay modest; pollNow() covers the moments that matter.
    std::chrono::milliseconds documentPollInterval {std::chrono::seconds(30)};
    std::chrono::milliseconds queryPollInterval {std::chrono::seconds(120)};
    // After a failed poll: the first retry, doubled after each further failure up to the maximum.
    std::chrono::milliseconds firstRetryDelay {std::chrono::seconds(2)};
    std::chrono::milliseconds maxRetryDelay {std::chrono::seconds(60)};

    // The build's values (the public endpoints of the hosted services; project, key and functions
    // address as the build was given them).
    static CloudConfig builtIn();
    // The built-in values with the configuration file laid over them (or the test override).
    static CloudConfig load();
    // $TAMSO_CLOUD_CONFIG when set, else $XDG_CONFIG_HOME/TamsoMac/cloud.json.
    static QString filePath();

    // Reads the keys of the file form over this configuration; false (and nothing changed) when the
    // object holds a key of the wrong type.
    bool apply(const QJsonObject &json);
    QJsonObject toJson() const;

    // The settings a backend needs that are empty, by their file keys.
    QStringList missingSettings() const;
    bool isComplete() const { return missingSettings().isEmpty(); }

    // Every later load() returns this instead (tests: never a real deployment); nullopt restores.
    static void setOverrideForTesting(const std::optional<CloudConfig> &config);
};
