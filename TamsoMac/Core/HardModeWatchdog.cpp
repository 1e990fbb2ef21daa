#include "TamsoMac/Core/HardModeWatchdog.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "TamsoMac/Helpers/JsonCoding.h"
#include "platform/Agents.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/Platform.h"

namespace {

const QString kEndsAt = QStringLiteral("endsAt");

// This executable in watchdog mode, brought back after every exit but the clean one.
std::optional<Agents::Definition> watchdogAgent()
{
    const QString executable = Platform::agents().executablePath();
    if (executable.isEmpty())
        return std::nullopt;
    return Agents::Definition {HardModeWatchdog::agentLabel(), {executable, QStringLiteral("--watchdog")}, true};
}

} // namespace

QByteArray HardModeWatchdog::Status::encoded() const
{
    const QJsonObject object { { kEndsAt, JsonCoding::encodeDate(endsAt) } };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<HardModeWatchdog::Status> HardModeWatchdog::Status::decode(const QByteArray &bytes)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    JsonReader reader(document.object());
    const auto endsAt = reader.required<QDateTime>(kEndsAt);
    if (!reader.ok())
        return std::nullopt;
    return Status { endsAt };
}

QString HardModeWatchdog::agentLabel()
{
    return QStringLiteral("com.tamso.mac.watchdog");
}

QString HardModeWatchdog::statusPath()
{
    return Paths::applicationSupport() + QStringLiteral("/tamso/hard_session.json");
}

void HardModeWatchdog::writeStatus(const std::optional<QDateTime> &endsAt)
{
    if (!endsAt) {
        QFile::remove(statusPath());
        return;
    }
    // On failure the older file stays as it was; the watchdog then goes by that one.
    AtomicFile::write(statusPath(), Status { *endsAt }.encoded());
}

std::optional<HardModeWatchdog::Status> HardModeWatchdog::readStatus()
{
    QFile file(statusPath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return Status::decode(file.readAll());
}

void HardModeWatchdog::installAgent()
{
    if (const auto agent = watchdogAgent())
        Platform::agents().installAndStart(*agent);
}

void HardModeWatchdog::ensureAgentInstalled()
{
    const auto agent = watchdogAgent();
    if (agent && !Platform::agents().isInstalledAndRunning(*agent))
        Platform::agents().installAndStart(*agent);
}

void HardModeWatchdog::removeAgent()
{
    Platform::agents().stopAndRemove(agentLabel());
}

bool HardModeWatchdog::isMainAppRunning()
{
    return Platform::agents().isMainApplicationRunning();
}

void HardModeWatchdog::relaunchApp()
{
    Platform::agents().relaunchMainApplication();
}
