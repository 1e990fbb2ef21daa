#pragma once

#include <QString>

#include <optional>

// What the update toast shows: one stage of an update, with its payload.
class UpdateToastState
{
public:
    enum class Kind {
        // An update with a version can be installed.
        available,
        // The update is downloading; progress from 0 to 1, none while its size is unknown.
        downloading,
        // A check the user asked for is running.
        checking,
        // The update is being unpacked or put in place.
        installing,
        // A check the user asked for found nothing newer.
        upToDate,
        // The updater failed.
        error,
        // The update is ready, but a hard session past its grace period may not be quit: it installs
        // once the session ends.
        waitingForSession,
        // This copy of the app is updated by whatever installed it (the package manager), or is a
        // build tree: the updater never writes into it.
        managedElsewhere,
    };

    static UpdateToastState available(const QString &version) { return UpdateToastState(Kind::available, version); }
    static UpdateToastState downloading(std::optional<double> progress);
    static UpdateToastState checking() { return UpdateToastState(Kind::checking); }
    static UpdateToastState installing() { return UpdateToastState(Kind::installing); }
    static UpdateToastState upToDate() { return UpdateToastState(Kind::upToDate); }
    static UpdateToastState error() { return UpdateToastState(Kind::error); }
    static UpdateToastState waitingForSession() { return UpdateToastState(Kind::waitingForSession); }
    static UpdateToastState managedElsewhere() { return UpdateToastState(Kind::managedElsewhere); }

    Kind kind() const { return m_kind; }
    // Set for available only.
    QString version() const { return m_version; }
    // Set for downloading once the size is known.
    std::optional<double> progress() const { return m_progress; }

    bool operator==(const UpdateToastState &other) const = default;

private:
    explicit UpdateToastState(Kind kind, const QString &version = {}, std::optional<double> progress = {})
        : m_kind(kind)
        , m_version(version)
        , m_progress(progress)
    {
    }

    Kind m_kind = Kind::checking;
    QString m_version;
    std::optional<double> m_progress;
};
