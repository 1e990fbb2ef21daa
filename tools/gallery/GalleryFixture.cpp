#include "GalleryFixture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTimeZone>

#include "SocialFixture.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/MacAvatarStore.h"
#include "TamsoMac/Core/MacChallengesMirror.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Core/MacFriendsMirror.h"
#include "TamsoMac/Core/MacLeaderboardLoader.h"
#include "TamsoMac/Core/MacRemoteAvatarCache.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "TamsoMac/Core/SocialSelection.h"
#include "TamsoMac/Core/TokenLedger.h"
#include "TamsoMac/Core/UsageStore.h"
#include "TamsoMac/Views/Social/MacLeaderboardView.h"
#include "VirtualAnimationDriver.h"
#include "cloud/DocumentSnapshot.h"
#include "platform/InstalledApplication.h"
#include "platform/UserDefaults.h"

using namespace std::chrono_literals;

namespace {

// One frame at 60 a second: timers and Qt's animations interleave as they do on screen.
constexpr std::chrono::milliseconds kStep {16};

const QString kHasSeenTutorialKey = QStringLiteral("TamsoMac_HasSeenWelcomeDialog");

struct FixtureApp
{
    QString bundleId;
    QString name;
    QColor color;
};

const QList<FixtureApp> &fixtureApps()
{
    static const QList<FixtureApp> apps {
        {GalleryFixture::telegram, QStringLiteral("Telegram"), QColor(0x2A, 0xA1, 0xDA)},
        {GalleryFixture::discord, QStringLiteral("Discord"), QColor(0x58, 0x65, 0xF2)},
        {GalleryFixture::browser, QStringLiteral("Firefox"), QColor(0xE6, 0x6A, 0x1F)},
        {QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"), QColor(0x3C, 0x8C, 0x5A)},
    };
    return apps;
}

// Every stored write is flushed to disk, which on a busy disk makes the profile slow to set up; in
// memory a flush costs nothing. Empty: the system's temporary folder.
QString scratchFolder()
{
    const QFileInfo shared(QStringLiteral("/dev/shm"));
    return shared.isDir() && shared.isWritable() ? shared.filePath() : QString();
}

using TxType = MacTokenTransaction::TxType;

// Seven weeks of a user's token history up to the fixture's balance: the welcome bonus, a claim each
// morning, a few paid unlocks on most days (each dearer than the last), hard sessions completed
// every sixth day and one given up now and then. The entries carry their own past dates; the clock
// stays where it is.
QList<MacTokenTransaction> ledgerHistory()
{
    constexpr int firstDay = 49;
    QList<MacTokenTransaction> entries;
    const QUuid space = QUuid::fromString(QStringLiteral("{6f1c1a52-3b8e-4a7e-9a55-0d6f2e4b7c11}"));
    const auto book = [&](int daysAgo, int hour, int minute, qint64 amount, const QString &description,
                          const QString &category, TxType type) {
        MacTokenTransaction entry;
        entry.id = QUuid::createUuidV5(space, QString::number(entries.size()));
        entry.date = QDateTime(GalleryFixture::fixedNow().date().addDays(-daysAgo), QTime(hour, minute),
                               QTimeZone::systemTimeZone());
        entry.amount = amount;
        entry.description = description;
        entry.category = category;
        entry.type = type;
        entries.append(entry);
    };
    const QString tamso = QStringLiteral("tamso");
    const QString hardBlock = QStringLiteral("hardBlock");
    book(firstDay, 10, 5, 1000, QStringLiteral("Welcome bonus"), tamso, TxType::earned);
    for (int day = firstDay - 1; day >= 2; --day) {
        const qint64 socialMinutes = 255 + (day * 53) % 110;
        book(day, 8, 10 + day % 5 * 7, 1440 - socialMinutes, QStringLiteral("Daily claim"), tamso, TxType::earned);
        if (day % 6 == 0) {
            book(day, 10, 0, -500, QStringLiteral("Hard Block commitment"), hardBlock, TxType::spent);
            book(day, 11, 30, 600, QStringLiteral("Hard Block reward"), hardBlock, TxType::earned);
        }
        if (day % 11 == 5)
            book(day, 16, 40, -1000, QStringLiteral("Hard Block commitment"), hardBlock, TxType::spent);
        const QString apps[] = {QStringLiteral("Telegram"), QStringLiteral("instagram.com"), QStringLiteral("Discord")};
        qint64 price = 200;
        for (int unlock = 0; unlock < std::min(3, day * 7 % 6); ++unlock, price *= 2)
            book(day, 13 + 3 * unlock, 20, -price, QStringLiteral("Unlocked: ") + apps[unlock],
                 QStringLiteral("purchase"), TxType::spent);
    }
    // Yesterday's claim brings the history to the balance exactly.
    qint64 sum = 0;
    for (const MacTokenTransaction &entry : std::as_const(entries))
        sum += entry.amount;
    if (sum < GalleryFixture::balance)
        book(1, 8, 12, GalleryFixture::balance - sum, QStringLiteral("Daily claim"), tamso, TxType::earned);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const MacTokenTransaction &a, const MacTokenTransaction &b) { return a.date < b.date; });
    return entries;
}

} // namespace

QDateTime GalleryFixture::fixedNow()
{
    return QDateTime(QDate(2026, 3, 10), QTime(14, 30), QTimeZone::systemTimeZone());
}

GalleryFixture::GalleryFixture(VirtualAnimationDriver &animations)
    : m_sandbox(std::make_unique<TestSandbox>(scratchFolder()))
    , m_animations(animations)
{
    if (!m_sandbox->isValid())
        return;
    m_sandbox->clock().setNow(fixedNow());
    seedProfile();
}

GalleryFixture::~GalleryFixture()
{
    // Widgets deleted late still run their destructors inside the sandbox.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MacLeaderboardView::setDefaultLoaderForTesting({});
}

void GalleryFixture::seedProfile()
{
    QList<InstalledApplication> installed;
    for (const FixtureApp &app : fixtureApps()) {
        installed.append(InstalledApplication {app.bundleId, app.name, appIcon(app.bundleId),
                                               QStringLiteral("/usr/share/applications/") + app.bundleId
                                                   + QStringLiteral(".desktop")});
    }
    m_sandbox->platform().workspace.setInstalledApplications(installed);

    UserDefaults *defaults = UserDefaults::standard();
    QJsonArray ledger;
    for (const MacTokenTransaction &entry : ledgerHistory())
        ledger.append(entry.toJson());
    defaults->set(TokenLedger().storageKey, QJsonDocument(ledger).toJson(QJsonDocument::Compact));
    defaults->set(kHasSeenTutorialKey, true);
    defaults->set(MacWelcomeDialogManager::firstUseDateKey, fixedNow().addDays(-streakDays));
    // The balance as the blocker finds it at start, which books it in the ledger as it does for a
    // balance earned before the ledger existed.
    defaults->set(AppBlocker::balanceKey, balance);
    defaults->set(AppBlocker::hasClaimedEverKey, true);
    SocialSelection::shared()->setOnboardingCompleted(true);
    // The avatar picked during onboarding, so the busts show their expressions.
    MacAvatarStore *avatars = MacAvatarStore::shared();
    if (!avatars->presetIds().isEmpty())
        avatars->setSelectedPresetId(avatars->presetIds().constFirst());

    MacDayStreakManager *streak = MacDayStreakManager::shared();
    for (qint64 daysAgo = streakDays - 1; daysAgo >= 0; --daysAgo)
        streak->recordClaim(fixedNow().addDays(-daysAgo));

    seedUsage();
    AppBlocker::shared();
    ScreenTimeTracker::shared();
    runPending();
}

void GalleryFixture::seedUsage()
{
    const auto entry = [](const QString &bundleId, const QString &name, double seconds, const QString &day) {
        return AppUsageEntry {bundleId, name, seconds, day};
    };
    UsageStore store;
    const QString today = ScreenTimeTracker::dateString(0);
    store.save({entry(telegram, QStringLiteral("Telegram"), 41 * 60 + 12, today),
                entry(discord, QStringLiteral("Discord"), 23 * 60 + 40, today),
                entry(QStringLiteral("web:") + instagram, instagram, 17 * 60 + 5, today),
                entry(QStringLiteral("web:") + youtube, youtube, 9 * 60 + 30, today),
                entry(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"), 95 * 60, today)},
               today);
    const QString yesterday = ScreenTimeTracker::dateString(1);
    store.save({entry(telegram, QStringLiteral("Telegram"), 64 * 60, yesterday),
                entry(QStringLiteral("web:") + youtube, youtube, 38 * 60, yesterday)},
               yesterday);
}

void GalleryFixture::advance(std::chrono::milliseconds duration)
{
    for (std::chrono::milliseconds passed {0}; passed < duration; passed += kStep) {
        m_sandbox->scheduler().advance(kStep);
        m_animations.advanceBy(kStep);
        QCoreApplication::processEvents();
    }
    runPending();
}

void GalleryFixture::runPending()
{
    m_sandbox->scheduler().runPending();
    QCoreApplication::processEvents();
    m_sandbox->scheduler().runPending();
}

RunningApplication GalleryFixture::runningApp(const QString &bundleId)
{
    RunningApplication application = m_sandbox->platform().workspace.makeApplication(bundleId, appName(bundleId));
    application.icon = appIcon(bundleId);
    return application;
}

QString GalleryFixture::appName(const QString &bundleId)
{
    for (const FixtureApp &app : fixtureApps()) {
        if (app.bundleId == bundleId)
            return app.name;
    }
    return bundleId;
}

QIcon GalleryFixture::appIcon(const QString &bundleId)
{
    QColor color(0x80, 0x80, 0x90);
    for (const FixtureApp &app : fixtureApps()) {
        if (app.bundleId == bundleId)
            color = app.color;
    }
    return initialTile(appName(bundleId), color);
}

QIcon GalleryFixture::initialTile(const QString &name, const QColor &color)
{
    // A plain tile with the app's initial: made here, so no picture of a real product is involved.
    constexpr int side = 256;
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(8, 8, side - 16, side - 16), 56, 56);
    painter.fillPath(tile, color);
    QFont font;
    font.setPixelSize(140);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, name.left(1));
    painter.end();
    return QIcon(pixmap);
}

void GalleryFixture::chooseBlockedAppsAndSites()
{
    AppBlocker *blocker = AppBlocker::shared();
    SoftBlockConfig config = blocker->softConfig();
    for (const QString &id : {telegram, discord}) {
        config.blockedBundleIds.insert(id);
        config.blockedAppNames.insert(id, appName(id));
    }
    config.blockedDomains = {instagram, youtube};
    blocker->setSoftConfig(config);
    blocker->saveState();
}

void GalleryFixture::startSoftSession()
{
    chooseBlockedAppsAndSites();
    AppBlocker *blocker = AppBlocker::shared();
    blocker->activateSoft();
    blocker->softUnlock(discord);
    runPending();
}

void GalleryFixture::spendSoftUnlocksBeyondBalance()
{
    AppBlocker *blocker = AppBlocker::shared();
    SoftBlockConfig config = blocker->softConfig();
    while (config.nextOpenCost() <= blocker->effectiveBalance())
        ++config.openCount;
    blocker->setSoftConfig(config);
    blocker->saveState();
    runPending();
}

void GalleryFixture::startHardSession()
{
    // Started a while ago: the clock goes back for the start and then runs forward to the fixed
    // moment, so every timer of the session sees the time pass.
    chooseBlockedAppsAndSites();
    m_sandbox->clock().setNow(fixedNow().addSecs(-hardElapsed.count()));
    AppBlocker::shared()->activateHard(
        {telegram, discord}, {{telegram, appName(telegram)}, {discord, appName(discord)}}, hardStake, hardMinutes);
    m_sandbox->scheduler().advance(hardElapsed);
    runPending();
}

void GalleryFixture::linkAccount()
{
    MacAccountManager *account = MacAccountManager::shared();
    account->setLinkedUidForTesting(QStringLiteral("gallery-uid"));
    MacAccountManager::MirroredAccount mirror;
    mirror.streak = streakDays;
    mirror.tokenBalance = balance;
    mirror.displayName = QStringLiteral("Mira Solberg");
    mirror.nickname = QStringLiteral("mira");
    account->setMirrorForTesting(mirror);
    runPending();
}

void GalleryFixture::linkAccountAwaitingBalance()
{
    MacAccountManager::shared()->setLinkedUidForTesting(QStringLiteral("gallery-uid"));
    runPending();
}

void GalleryFixture::beginFirstDay()
{
    UserDefaults *defaults = UserDefaults::standard();
    defaults->set(kHasSeenTutorialKey, false);
    defaults->set(MacWelcomeDialogManager::firstUseDateKey, fixedNow().addSecs(-10 * 60));
}

void GalleryFixture::walkTutorialTo(MacWelcomeDialogManager::Step step)
{
    using Step = MacWelcomeDialogManager::Step;
    MacWelcomeDialogManager *tutorial = MacWelcomeDialogManager::shared();
    while (tutorial->isActive() && tutorial->currentStep() != step) {
        if (tutorial->currentStep() == Step::moodDemo) {
            for (MacAvatarFrame mood : allMacAvatarFrames())
                tutorial->setDemoMood(mood);
        }
        if (tutorial->currentStep() == Step::swipePrompt)
            tutorial->didSwipeToYesterday();
        else if (tutorial->currentStep() == Step::claimPrompt)
            tutorial->didCompleteClaim();
        else
            tutorial->advance();
    }
    runPending();
}

void GalleryFixture::resetOnboarding()
{
    SocialSelection::shared()->setOnboardingCompleted(false);
}

SoftSessionSummary GalleryFixture::softSummary()
{
    SoftSessionSummary summary;
    summary.opensToday = 3;
    summary.baseCost = 200;
    summary.tokensSpent = SoftSessionSummary::tokensSpentFor(summary.baseCost, summary.opensToday);
    summary.nextCost = 200;
    summary.sessionMinutes = 135;
    return summary;
}

HardCompleteSummary GalleryFixture::hardSummary()
{
    HardCompleteSummary summary;
    summary.stake = hardStake;
    summary.bonusPercent = 20;
    summary.earned = hardStake + hardStake * summary.bonusPercent / 100;
    summary.duration = double(hardMinutes * 60);
    return summary;
}

HardSurrenderSummary GalleryFixture::surrenderSummary()
{
    HardSurrenderSummary summary;
    summary.stakedLost = hardStake;
    summary.heldFor = double(hardElapsed.count());
    summary.totalDuration = double(hardMinutes * 60);
    return summary;
}

namespace {

const QString kGalleryUid = QStringLiteral("gallery-uid");

QList<SocialFixture::Document> socialDocuments()
{
    return SocialFixture::documents(kGalleryUid, GalleryFixture::fixedNow(), &GalleryFixture::socialPhotoUrl);
}

std::optional<QVariantMap> socialDocument(const QString &path)
{
    for (const SocialFixture::Document &document : socialDocuments()) {
        // As the document service hands it over: lists of names arrive as plain lists.
        if (document.path == path)
            return QJsonObject::fromVariantMap(document.fields).toVariantMap();
    }
    return std::nullopt;
}

} // namespace

QString GalleryFixture::socialPhotoUrl(const QString &name)
{
    return QStringLiteral("https://photos.tamso.example/") + name;
}

QList<MacChallenge> GalleryFixture::socialChallenges()
{
    QList<MacChallenge> challenges;
    for (const SocialFixture::Document &document : socialDocuments()) {
        const QStringList segments = document.path.split(QLatin1Char('/'));
        DocumentSnapshot snapshot;
        snapshot.path = DocumentPath(segments);
        snapshot.exists = true;
        snapshot.data = document.fields;
        std::optional<MacChallenge> challenge;
        if (segments.first() == QLatin1String("challenges"))
            challenge = MacChallengesMirror::parseP2P(snapshot);
        else if (segments.first() == QLatin1String("soloChallenges"))
            challenge = MacChallengesMirror::parseSolo(snapshot);
        if (challenge)
            challenges.append(*challenge);
    }
    return challenges;
}

QList<MacFriendProfile> GalleryFixture::socialFriends()
{
    QList<MacFriendProfile> friends;
    const QVariantMap own = socialDocument(QStringLiteral("users/") + kGalleryUid).value_or(QVariantMap());
    for (const QString &uid : MacFriendsMirror::unblockedFriendIds(own)) {
        if (const std::optional<QVariantMap> data = socialDocument(QStringLiteral("users/") + uid))
            friends.append(MacFriendsMirror::parseProfile(uid, *data));
    }
    return friends;
}

QList<MacRankingEntry> GalleryFixture::socialRanking(MacRankingPeriod period)
{
    const QVariantMap own = socialDocument(QStringLiteral("users/") + kGalleryUid).value_or(QVariantMap());
    const MacLeaderboardLoader::Window window
        = MacLeaderboardLoader::window(period, MacLeaderboardLoader::phoneTimeZone(own), fixedNow());
    QList<MacRankingEntry> entries {MacLeaderboardLoader::makeEntry(kGalleryUid, own, window)};
    for (const QString &uid : MacFriendsMirror::unblockedFriendIds(own)) {
        const std::optional<QVariantMap> data = socialDocument(QStringLiteral("users/") + uid);
        if (data && data->value(QStringLiteral("rankingOptIn"), true).toBool())
            entries.append(MacLeaderboardLoader::makeEntry(uid, *data, window));
    }
    MacLeaderboardLoader::sortEntries(entries);
    return entries;
}

void GalleryFixture::fillSocialMirrors()
{
    if (!MacAccountManager::shared()->linkedUid())
        linkAccount();
    const QHash<QString, QByteArray> photos = SocialFixture::photos();
    for (auto it = photos.begin(); it != photos.end(); ++it)
        MacRemoteAvatarCache::shared()->insertForTesting(socialPhotoUrl(it.key()), QImage::fromData(it.value()));
    MacChallengesMirror::shared()->setChallengesForTesting(socialChallenges());
    int pending = 0;
    for (const SocialFixture::Document &document : socialDocuments()) {
        if (document.path.contains(QStringLiteral("/friendRequests/"))
            && document.fields.value(QStringLiteral("status")) == QStringLiteral("pending"))
            ++pending;
    }
    MacFriendsMirror::shared()->setFriendsForTesting(socialFriends(), pending);
    runPending();
}
