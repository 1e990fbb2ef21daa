#pragma once

#include <QJsonObject>
#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

#include "cloud/CloudCall.h"
#include "cloud/CloudConfig.h"
#include "cloud/CloudResult.h"

class HttpClient;

// Callable functions: a POST of {"data": payload} to the functions' base address followed by the
// function's name, with the user's ID token as a bearer token when one is given, answered by status
// 200 and {"result": {…}}. Every other answer is badServerResponse; a body that is no JSON at all is
// invalidJson; the transport's failures pass through. Nothing is logged, retried or kept.
class FunctionsClient final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FunctionsClient)

public:
    using ResultCallback = std::function<void(CloudResult<QJsonObject>)>;

    FunctionsClient(const CloudConfig &config, HttpClient *http, QObject *parent = nullptr);

    static FunctionsClient *shared();

    CloudCall call(const QString &name, const QJsonObject &payload, const std::optional<QString> &idToken,
                   const QObject *context, ResultCallback done);
    // The same, as a step of a longer request.
    void call(const QString &name, const QJsonObject &payload, const std::optional<QString> &idToken, CloudCall call,
              const QObject *context, ResultCallback done);

    static constexpr std::chrono::seconds kTimeout {15};

private:
    CloudConfig m_config;
    HttpClient *m_http;
};
