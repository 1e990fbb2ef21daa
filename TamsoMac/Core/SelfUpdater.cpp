#include "TamsoMac/Core/SelfUpdater.h"

#include <QDir>
#include <QFileInfo>

#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/QuitGuard.h"
#include "TamsoMac/Core/UpdateArchive.h"
#include "TamsoMac/Core/UpdateDownload.h"
#include "TamsoMac/Core/UpdateSignature.h"
#include "TamsoMac/Helpers/AppInfo.h"
#include "cloud/HttpClient.h"
#include "platform/Agents.h"
#include "platform/Clock.h"
#include "platform/DownloadFolder.h"
#include "platform/Platform.h"

SelfUpdater::Settings SelfUpdater::Settings::fromBuild()
{
    Settings settings;
    settings.feedUrl = QStringLiteral(TAMSO_UPDATE_FEED_URL);
    settings.publicKey = QStringLiteral(TAMSO_UPDATE_PUBLIC_KEY);
    settings.currentVersion = AppInfo::appVersion();
    settings.executablePath = Platform::agents().executablePath();
    settings.installBlockedUntil = []() -> std::optional<QDateTime> {
        const std::optional<HardBlockSession> session = AppBlocker::shared()->hardSession();
        if (!QuitGuard::refusesQuit(session, Clock::current().now()))
            return std::nullopt;
        return session->endDate;
    };
    return settings;
}

SelfUpdater::SelfUpdater(Settings settings, UpdateDriver *driver, QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_driver(driver)
    , m_http(new HttpClient(this))
{
}

SelfUpdater::~SelfUpdater()
{
    cleanUp();
}

bool SelfUpdater::start(QString *error)
{
    const auto key = UpdateSignature::decodeKey(m_settings.publicKey, UpdateSignature::publicKeyBytes);
    if (!key) {
        *error = QStringLiteral("the public key is not a base64 Ed25519 key");
        return false;
    }
    if (!HttpClient::isAllowedUrl(QUrl(m_settings.feedUrl, QUrl::StrictMode))) {
        *error = QStringLiteral("the feed's address is not an https address");
        return false;
    }
    m_publicKey = *key;
    m_tree = InstallTree::inspect(m_settings.executablePath);
    return true;
}

void SelfUpdater::setAutomaticChecks(bool on)
{
    m_automaticChecks = on;
    m_firstCheck.cancel();
    m_dailyCheck.cancel();
    if (!on)
        return;
    m_firstCheck = Scheduler::current().after(m_settings.firstCheckDelay, this, [this] { check(false); });
    m_dailyCheck = Scheduler::current().every(m_settings.checkInterval, this, [this] { check(false); });
}

bool SelfUpdater::checkForUpdates()
{
    if (m_stage != Stage::idle && m_stage != Stage::awaitingChoice)
        return false;
    check(true);
    return true;
}

void SelfUpdater::check(bool userInitiated)
{
    if (m_stage != Stage::idle && m_stage != Stage::awaitingChoice)
        return;
    // Looked at afresh: the copy may have been moved or reinstalled since the start.
    m_tree = InstallTree::inspect(m_settings.executablePath);
    if (m_tree.kind() != InstallTree::Kind::userOwned) {
        // Automatic checks are quiet about it; a check the user asked for says who updates this copy.
        if (userInitiated)
            m_driver->updatesManagedElsewhere([] {});
        return;
    }
    if (userInitiated)
        m_driver->userCheckStarted([] {});
    m_stage = Stage::checking;
    const quint64 generation = nextGeneration();
    HttpRequest request;
    request.url = QUrl(m_settings.feedUrl, QUrl::StrictMode);
    request.timeout = feedTimeout;
    request.maxResponseBytes = maxFeedBytes;
    m_http->send(request, this, [this, generation](const CloudResult<HttpResponse> &result) {
        if (generation != m_generation)
            return;
        const CloudResult<QByteArray> body = successBody(result);
        if (!body) {
            fail(QStringLiteral("the update feed could not be loaded: ") + body.error().description());
            return;
        }
        feedArrived(body.value());
    });
}

void SelfUpdater::feedArrived(const QByteArray &body)
{
    const std::optional<UpdateFeed> feed = UpdateFeed::parse(body);
    if (!feed) {
        fail(QStringLiteral("the update feed cannot be read"));
        return;
    }
    const std::optional<int> order = UpdateFeed::compareVersions(feed->version, m_settings.currentVersion);
    if (!order) {
        fail(QStringLiteral("this build has no version to compare"));
        return;
    }
    if (*order <= 0) {
        m_stage = Stage::idle;
        m_driver->noUpdateFound([] {});
        return;
    }
    m_update = feed;
    m_stage = Stage::awaitingChoice;
    const quint64 generation = nextGeneration();
    QPointer<SelfUpdater> self(this);
    m_driver->updateFound(*feed, [self, generation](UpdateDriver::Choice choice) {
        if (self)
            self->choose(generation, choice);
    });
}

void SelfUpdater::choose(quint64 generation, UpdateDriver::Choice choice)
{
    if (generation != m_generation || m_stage != Stage::awaitingChoice)
        return;
    if (choice == UpdateDriver::Choice::dismiss) {
        m_stage = Stage::idle;
        m_update.reset();
        m_driver->installationDismissed();
        return;
    }
    download();
}

void SelfUpdater::download()
{
    m_stage = Stage::downloading;
    nextGeneration();
    m_downloadFolder = std::make_unique<DownloadFolder>();
    if (!m_downloadFolder->isValid()) {
        fail(QStringLiteral("there is no room for the download"));
        return;
    }
    m_driver->downloadStarted([] {});
    UpdateDownload::Callbacks callbacks;
    callbacks.lengthKnown
        = [this](qint64 bytes) { m_driver->downloadLengthKnown(quint64(std::max<qint64>(0, bytes))); };
    callbacks.received = [this](qint64 bytes) { m_driver->downloadReceived(quint64(bytes)); };
    callbacks.finished = [this](std::optional<QString> failure) {
        // The download is finishing its own call; it goes on a later turn.
        if (m_download)
            m_download->deleteLater();
        downloaded(std::move(failure));
    };
    m_download = new UpdateDownload(m_update->url, m_downloadFolder->filePath(QStringLiteral("update.tar.gz")),
                                    m_update->size, std::move(callbacks), this);
}

void SelfUpdater::downloaded(std::optional<QString> failure)
{
    if (failure) {
        fail(*failure);
        return;
    }
    const QString archive = m_downloadFolder->filePath(QStringLiteral("update.tar.gz"));
    if (QFileInfo(archive).size() != m_update->size) {
        fail(QStringLiteral("the archive is not the size the feed announced"));
        return;
    }
    if (!UpdateSignature::verifyFile(archive, m_update->version, m_update->signature, m_publicKey)) {
        fail(QStringLiteral("the archive's signature does not match"));
        return;
    }
    m_stage = Stage::extracting;
    m_driver->extractionStarted();
    // The toast shows the new stage before the unpacking holds the thread.
    Scheduler::current().post(this, [this] { unpack(); });
}

void SelfUpdater::unpack()
{
    if (m_stage != Stage::extracting)
        return;
    QString error;
    const std::optional<QString> staging = m_tree.makeStagingFolder(&error);
    if (!staging) {
        fail(QStringLiteral("there is no room to unpack the update: ") + error);
        return;
    }
    m_staging = *staging;
    const QString archive = m_downloadFolder->filePath(QStringLiteral("update.tar.gz"));
    if (const auto failure = UpdateArchive::extract(
            archive, m_staging, [this](double fraction) { m_driver->extractionProgress(fraction); })) {
        fail(QStringLiteral("the update cannot be unpacked: ") + *failure);
        return;
    }
    if (const auto missing = m_tree.checkStaged(m_staging)) {
        fail(*missing);
        return;
    }
    m_downloadFolder.reset();
    m_stage = Stage::awaitingInstall;
    const quint64 generation = nextGeneration();
    QPointer<SelfUpdater> self(this);
    m_driver->readyToInstall([self, generation](UpdateDriver::Choice choice) {
        if (self)
            self->chooseInstall(generation, choice);
    });
}

void SelfUpdater::chooseInstall(quint64 generation, UpdateDriver::Choice choice)
{
    if (generation != m_generation || m_stage != Stage::awaitingInstall)
        return;
    if (choice == UpdateDriver::Choice::dismiss) {
        cleanUp();
        m_stage = Stage::idle;
        m_driver->installationDismissed();
        return;
    }
    tryInstall();
}

void SelfUpdater::tryInstall()
{
    const std::optional<QDateTime> blockedUntil
        = m_settings.installBlockedUntil ? m_settings.installBlockedUntil() : std::nullopt;
    if (!blockedUntil) {
        m_sessionRecheck.cancel();
        m_sessionPoll.cancel();
        install();
        return;
    }
    if (m_stage != Stage::waitingForSession) {
        m_stage = Stage::waitingForSession;
        m_driver->installWaitsForSession();
        // A surrender or a release ends the session early; the poll notices.
        m_sessionPoll = Scheduler::current().every(sessionRecheckInterval, this, [this] { tryInstall(); });
    }
    const qint64 wait = std::max<qint64>(0, Clock::current().now().msecsTo(*blockedUntil)) + 1000;
    m_sessionRecheck.cancel();
    m_sessionRecheck = Scheduler::current().after(std::chrono::milliseconds(wait), this, [this] { tryInstall(); });
}

void SelfUpdater::install()
{
    m_stage = Stage::installing;
    m_driver->installing(false, [] {});
    // Hours may have passed since the check (a hard session): the copy may have become the package
    // manager's, or moved, meanwhile.
    const InstallTree current = InstallTree::inspect(m_settings.executablePath);
    if (current.kind() != InstallTree::Kind::userOwned || current.prefix() != m_tree.prefix()) {
        fail(QStringLiteral("the update cannot be put in place: this copy is no longer the user's to update"));
        return;
    }
    m_tree = current;
    if (const auto failure = m_tree.swapIn(m_staging)) {
        fail(QStringLiteral("the update cannot be put in place: ") + *failure);
        return;
    }
    // What is left in the staging folder is the old version.
    cleanUp();
    m_stage = Stage::finished;
    QPointer<SelfUpdater> self(this);
    m_driver->installedAndRelaunching(true, [self] {
        if (self && self->m_settings.relaunch)
            self->m_settings.relaunch();
    });
}

void SelfUpdater::fail(const QString &description)
{
    cleanUp();
    m_stage = Stage::idle;
    m_update.reset();
    nextGeneration();
    m_driver->updaterFailed(description, [] {});
}

void SelfUpdater::cleanUp()
{
    m_sessionRecheck.cancel();
    m_sessionPoll.cancel();
    if (m_download) {
        m_download->cancel();
        m_download->deleteLater();
        m_download = nullptr;
    }
    m_downloadFolder.reset();
    if (!m_staging.isEmpty()) {
        // A swap that could not be undone keeps the only copy of some old files there; the next start
        // puts them back.
        if (!InstallTree::holdsUnfinishedSwap(m_staging))
            QDir(m_staging).removeRecursively();
        m_staging.clear();
    }
}
