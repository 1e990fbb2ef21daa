#pragma once

#include <QObject>

#include <functional>
#include <memory>

#include "TamsoMac/Core/SelfUpdater.h"
#include "TamsoMac/Core/UpdateDriver.h"

class UpdateToastController;

// The update client: it starts the app's own updater and presents every step the updater reports in
// one small toast at the bottom right of the main screen. The user's only choices are "update" and
// "later" on a found release; once installed, the app restarts into the new version without asking.
class MacUpdateManager final : public QObject, public UpdateDriver
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacUpdateManager)

public:
    static constexpr double upToDateDismissSeconds = 3.0;
    static constexpr double errorDismissSeconds = 4.0;

    MacUpdateManager();
    ~MacUpdateManager() override;
    static MacUpdateManager *shared();

    // Starts the updater from the build's settings, once, at the end of the start-up. Without a feed
    // or a key there is no updater for the rest of the process.
    void start();
    // The same with other settings (tests, a development build pointed at a local feed).
    void start(SelfUpdater::Settings settings);
    // "check for updates": a check the user asked for; with no updater the toast says that updates come
    // from where this copy was installed.
    void checkNow();

    // How the app ends and starts the new version once an update is in place (set by the process
    // entry before the start).
    void setRelaunch(std::function<void()> relaunch) { m_relaunch = std::move(relaunch); }

    SelfUpdater *updater() const { return m_updater.get(); }
    UpdateToastController *toast() const { return m_toast; }
    bool userInitiated() const { return m_userInitiated; }
    quint64 expectedLength() const { return m_expectedLength; }
    quint64 receivedLength() const { return m_receivedLength; }

    // UpdateDriver
    void userCheckStarted(Action cancel) override;
    void updateFound(const UpdateFeed &update, Reply reply) override;
    void noUpdateFound(Action acknowledge) override;
    void updaterFailed(const QString &description, Action acknowledge) override;
    void downloadStarted(Action cancel) override;
    void downloadLengthKnown(quint64 bytes) override;
    void downloadReceived(quint64 bytes) override;
    void extractionStarted() override;
    void extractionProgress(double fraction) override;
    void readyToInstall(Reply reply) override;
    void installWaitsForSession() override;
    void installing(bool applicationTerminated, Action retryTermination) override;
    void installedAndRelaunching(bool relaunched, Action acknowledge) override;
    void installationDismissed() override;
    void updatesManagedElsewhere(Action acknowledge) override;

private:
    std::unique_ptr<SelfUpdater> m_updater;
    UpdateToastController *m_toast;
    bool m_userInitiated = false;
    quint64 m_expectedLength = 0;
    quint64 m_receivedLength = 0;
    std::function<void()> m_relaunch;
};
