#include "TamsoMac/Core/MacUpdateManager.h"

#include <algorithm>

#include "TamsoMac/Core/UpdateToastController.h"
#include "platform/Log.h"
#include "platform/SharedInstances.h"

MacUpdateManager::MacUpdateManager()
    : m_toast(new UpdateToastController(this))
{
}

MacUpdateManager::~MacUpdateManager() = default;

MacUpdateManager *MacUpdateManager::shared()
{
    return SharedInstances::get<MacUpdateManager>();
}

void MacUpdateManager::start()
{
    start(SelfUpdater::Settings::fromBuild());
}

void MacUpdateManager::start(SelfUpdater::Settings settings)
{
    if (m_updater)
        return;
    for (const auto &[value, key] : {std::pair {settings.feedUrl, SelfUpdater::Settings::feedUrlKey},
                                     std::pair {settings.publicKey, SelfUpdater::Settings::publicKeyKey}}) {
        if (value.isEmpty()) {
            Log::system(QStringLiteral("TamsoMac: no ") + key
                        + QStringLiteral(" in bundle — updater disabled (dev binary?)"));
            return;
        }
    }
    settings.relaunch = [this] {
        if (m_relaunch)
            m_relaunch();
    };
    auto updater = std::make_unique<SelfUpdater>(std::move(settings), this);
    QString error;
    if (!updater->start(&error)) {
        Log::system(QStringLiteral("TamsoMac: updater failed to start: ") + error);
        return;
    }
    updater->setAutomaticChecks(true);
    m_updater = std::move(updater);
}

void MacUpdateManager::checkNow()
{
    // A copy built without a feed is updated by whatever installed it, as a package-managed one is;
    // a press that changed nothing on screen would read as a broken button.
    if (!m_updater) {
        m_toast->show(UpdateToastState::managedElsewhere(), errorDismissSeconds);
        return;
    }
    m_userInitiated = true;
    // A release already downloading or installing goes on, its toast showing where it is.
    if (!m_updater->checkForUpdates())
        m_userInitiated = false;
}

void MacUpdateManager::userCheckStarted(Action)
{
    m_toast->show(UpdateToastState::checking());
}

void MacUpdateManager::updateFound(const UpdateFeed &update, Reply reply)
{
    m_toast->show(
        UpdateToastState::available(update.version), std::nullopt, [reply] { reply(Choice::install); },
        [reply] { reply(Choice::dismiss); });
}

void MacUpdateManager::noUpdateFound(Action acknowledge)
{
    if (m_userInitiated)
        m_toast->show(UpdateToastState::upToDate(), upToDateDismissSeconds);
    m_userInitiated = false;
    acknowledge();
}

void MacUpdateManager::updaterFailed(const QString &description, Action acknowledge)
{
    Log::system(QStringLiteral("TamsoMac: updater error: ") + description);
    if (m_userInitiated || m_toast->hasPanel())
        m_toast->show(UpdateToastState::error(), errorDismissSeconds);
    m_userInitiated = false;
    acknowledge();
}

void MacUpdateManager::downloadStarted(Action)
{
    m_expectedLength = 0;
    m_receivedLength = 0;
    m_toast->show(UpdateToastState::downloading(std::nullopt));
}

void MacUpdateManager::downloadLengthKnown(quint64 bytes)
{
    m_expectedLength = bytes;
}

void MacUpdateManager::downloadReceived(quint64 bytes)
{
    m_receivedLength += bytes;
    if (m_expectedLength != 0)
        m_toast->update(
            UpdateToastState::downloading(std::min(double(m_receivedLength) / double(m_expectedLength), 1.0)));
}

void MacUpdateManager::extractionStarted()
{
    m_toast->update(UpdateToastState::installing());
}

void MacUpdateManager::extractionProgress(double)
{
}

void MacUpdateManager::readyToInstall(Reply reply)
{
    reply(Choice::install);
}

void MacUpdateManager::installWaitsForSession()
{
    // Shown, not updated: the toast says why nothing restarts, even if it was closed meanwhile.
    m_toast->show(UpdateToastState::waitingForSession());
}

void MacUpdateManager::installing(bool, Action)
{
    m_toast->update(UpdateToastState::installing());
}

void MacUpdateManager::installedAndRelaunching(bool, Action acknowledge)
{
    m_toast->dismiss();
    acknowledge();
}

void MacUpdateManager::installationDismissed()
{
    m_userInitiated = false;
    m_toast->dismiss();
}

void MacUpdateManager::updatesManagedElsewhere(Action acknowledge)
{
    m_toast->show(UpdateToastState::managedElsewhere(), errorDismissSeconds);
    m_userInitiated = false;
    acknowledge();
}
