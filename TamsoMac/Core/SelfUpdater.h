#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "TamsoMac/Core/UpdateDriver.h"
#include "TamsoMac/Core/UpdateFeed.h"
#include "platform/InstallTree.h"
#include "platform/Scheduler.h"

class DownloadFolder;
class HttpClient;
class UpdateDownload;

// The application's own updater. It reads the release feed (JSON over https), and for a newer
// version downloads the archive, checks its size and its Ed25519 signature with the key built into the
// app before anything is unpacked, unpacks it into a private folder beside the installed files and
// swaps it into place, then has the app start the new version. It writes only into a copy the user
// owns (see InstallTree); it never installs while a hard session forbids quitting, but waits for its
// end; and nothing from the download is run but the new executable after the swap.
//
// Every step is reported to the driver, which presents it; the driver's replies decide whether a
// found release is installed.
class SelfUpdater final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelfUpdater)

public:
    struct Settings
    {
        // The feed's address and the signing key (base64); either empty: no updater.
        QString feedUrl;
        QString publicKey;
        // The version running now.
        QString currentVersion;
        // The executable of this copy, which decides where the update goes.
        QString executablePath;
        // Automatic checks: the first a while after the start, then daily.
        std::chrono::milliseconds firstCheckDelay {std::chrono::minutes(2)};
        std::chrono::milliseconds checkInterval {std::chrono::hours(24)};
        // When the app may quit again, while something forbids it now (a hard session past its grace
        // period); none when it may quit now.
        std::function<std::optional<QDateTime>()> installBlockedUntil;
        // Ends this process and starts the installed executable.
        std::function<void()> relaunch;

        // The build's feed and key (TAMSO_UPDATE_FEED_URL, TAMSO_UPDATE_PUBLIC_KEY), this copy's
        // version and executable, and the hard session's guard.
        static Settings fromBuild();
        static inline const QString feedUrlKey = QStringLiteral("TAMSO_UPDATE_FEED_URL");
        static inline const QString publicKeyKey = QStringLiteral("TAMSO_UPDATE_PUBLIC_KEY");
    };

    enum class Stage {
        idle,
        checking,
        // A newer release was found; the driver's reply is awaited.
        awaitingChoice,
        downloading,
        extracting,
        awaitingInstall,
        waitingForSession,
        installing,
        // Installed; the app is being restarted.
        finished,
    };

    // While a hard session forbids quitting, the install looks again this often (and at its end).
    static constexpr std::chrono::seconds sessionRecheckInterval {30};
    static constexpr std::chrono::seconds feedTimeout {15};
    static constexpr qint64 maxFeedBytes = 64 * 1024;

    SelfUpdater(Settings settings, UpdateDriver *driver, QObject *parent = nullptr);
    ~SelfUpdater() override;

    // Checks the settings: false (with the reason) for a key that is not one or an address the app
    // may not fetch.
    bool start(QString *error);
    void setAutomaticChecks(bool on);
    bool automaticChecks() const { return m_automaticChecks; }

    // A check the user asked for. False while a release is downloading or installing: that one goes on.
    bool checkForUpdates();

    Stage stage() const { return m_stage; }
    const InstallTree &installTree() const { return m_tree; }

private:
    void check(bool userInitiated);
    void feedArrived(const QByteArray &body);
    void choose(quint64 generation, UpdateDriver::Choice choice);
    void download();
    void downloaded(std::optional<QString> failure);
    void unpack();
    void chooseInstall(quint64 generation, UpdateDriver::Choice choice);
    void tryInstall();
    void install();
    void fail(const QString &description);
    void cleanUp();
    // A reply stays valid only for the step that handed it out.
    quint64 nextGeneration() { return ++m_generation; }

    Settings m_settings;
    QByteArray m_publicKey;
    UpdateDriver *m_driver;
    HttpClient *m_http;
    InstallTree m_tree;
    Stage m_stage = Stage::idle;
    quint64 m_generation = 0;
    bool m_automaticChecks = false;
    ScheduledTask m_firstCheck;
    ScheduledTask m_dailyCheck;
    ScheduledTask m_sessionRecheck;
    ScheduledTask m_sessionPoll;
    std::optional<UpdateFeed> m_update;
    std::unique_ptr<DownloadFolder> m_downloadFolder;
    QPointer<UpdateDownload> m_download;
    QString m_staging;
};
