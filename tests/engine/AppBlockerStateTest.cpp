#include "BlockerTestSupport.h"

#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/SocialSelection.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"

using namespace std::chrono_literals;

class AppBlockerStateTest : public BlockerTest
{
};

TEST_F(AppBlockerStateTest, AFirstStartHasTheDefaultsAndWritesNothing)
{
    EXPECT_EQ(blocker().currentMode(), FocusMode::awareness);
    EXPECT_EQ(blocker().softConfig(), SoftBlockConfig {});
    EXPECT_EQ(blocker().softConfig().costPerOpen, 200);
    EXPECT_EQ(blocker().softConfig().windowMinutes, 15);
    EXPECT_FALSE(blocker().hardSession().has_value());
    EXPECT_EQ(blocker().tokenBalance(), 0);
    EXPECT_EQ(blocker().effectiveBalance(), 0);
    EXPECT_FALSE(blocker().isBalanceSyncing());
    runPosted();
    for (const QString &key : {AppBlocker::modeKey, AppBlocker::softKey, AppBlocker::hardKey, AppBlocker::balanceKey})
        EXPECT_FALSE(defaults().contains(key)) << key.toStdString();
    EXPECT_FALSE(QFile::exists(statusFilePath()));
}

TEST_F(AppBlockerStateTest, TheStoredModeMustBeOneOfTheThreeNamesExactly)
{
    struct Case
    {
        const char *name;
        std::optional<QString> stored;
        FocusMode mode;
    };
    const Case cases[] = {
        {"Awareness", QStringLiteral("Awareness"), FocusMode::awareness},
        {"Soft", QStringLiteral("Soft"), FocusMode::soft},
        {"Hard without a session", QStringLiteral("Hard"), FocusMode::hard},
        {"another letter case is awareness", QStringLiteral("soft"), FocusMode::awareness},
        {"an unknown name is awareness", QStringLiteral("Focus"), FocusMode::awareness},
        {"nothing stored is awareness", std::nullopt, FocusMode::awareness},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        defaults().set(AppBlocker::modeKey, c.stored ? QVariant(*c.stored) : QVariant());
        EXPECT_EQ(blocker().currentMode(), c.mode);
    }
}

TEST_F(AppBlockerStateTest, OnlyAPositiveStoredBalanceIsTaken)
{
    struct Case
    {
        const char *name;
        QVariant stored;
        qint64 balance;
    };
    const Case cases[] = {
        {"500", QVariant::fromValue<qint64>(500), 500},
        {"0", QVariant::fromValue<qint64>(0), 0},
        {"-5", QVariant::fromValue<qint64>(-5), 0},
        {"nothing", QVariant(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        defaults().set(AppBlocker::balanceKey, c.stored);
        EXPECT_EQ(blocker().tokenBalance(), c.balance);
    }
}

TEST_F(AppBlockerStateTest, ABalanceFromBeforeTheLedgerGetsOneWelcomeLine)
{
    struct Case
    {
        const char *name;
        qint64 balance;
        bool hasClaimedEver;
        bool ledgerHasAnEntry;
        bool welcomeLine;
    };
    const Case cases[] = {
        {"a claimed balance and an empty ledger", 500, true, false, true},
        {"never claimed", 500, false, false, false},
        {"the ledger already explains it", 500, true, true, false},
        {"no balance", 0, true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        defaults().remove(QStringLiteral("TamsoMac_TokenLedger"));
        defaults().set(AppBlocker::balanceKey, QVariant::fromValue<qint64>(c.balance));
        defaults().set(AppBlocker::hasClaimedEverKey, c.hasClaimedEver);
        if (c.ledgerHasAnEntry)
            TokenLedger::shared()->record(500, QStringLiteral("Daily claim"), QStringLiteral("tamso"), TxType::earned);
        const QList<LedgerLine> before = ledger();

        EXPECT_EQ(blocker().tokenBalance(), c.balance);
        QList<LedgerLine> expected = before;
        if (c.welcomeLine)
            expected.append({500, QStringLiteral("Welcome bonus"), QStringLiteral("tamso"), TxType::earned});
        EXPECT_EQ(ledger(), expected);

        // Written once: the next start finds the ledger no longer empty.
        restart();
        EXPECT_EQ(blocker().tokenBalance(), c.balance);
        EXPECT_EQ(ledger(), expected);
    }
}

TEST_F(AppBlockerStateTest, AnUnreadableLedgerIsNeverReplacedByAMadeUpWelcomeLine)
{
    for (const QVariant &stored : {QVariant(QByteArray("{\"truncated")), QVariant(QStringLiteral("[]"))}) {
        SCOPED_TRACE(stored.typeName());
        startOver();
        defaults().set(AppBlocker::balanceKey, QVariant::fromValue<qint64>(500));
        defaults().set(AppBlocker::hasClaimedEverKey, true);
        defaults().set(QStringLiteral("TamsoMac_TokenLedger"), stored);

        EXPECT_EQ(blocker().tokenBalance(), 500);
        EXPECT_TRUE(ledger().isEmpty());
        restart();
        EXPECT_EQ(blocker().tokenBalance(), 500);
        EXPECT_TRUE(ledger().isEmpty()) << "nor at the next start, once the ledger is stored empty";
    }
}

TEST_F(AppBlockerStateTest, EachRefusedStoredValueIsSaidOnceWithWhatWasKept)
{
    HardBlockSession session;
    session.id = QUuid::createUuid();
    session.startDate = clock().now();
    session.endDate = clock().now().addSecs(600);
    session.gracePeriodEnd = clock().now().addSecs(60);
    QJsonObject mistyped = QJsonDocument::fromJson(session.encode()).object();
    mistyped.insert(QStringLiteral("stakedTokens"), QStringLiteral("lots"));
    struct Case
    {
        const char *name;
        QString key;
        QVariant stored;
        const char *line;
    };
    const Case cases[] = {
        {"a balance as a word", AppBlocker::balanceKey, QStringLiteral("lots"),
         R"(Refused stored TamsoMac_TokenBalance (the text "lots"); kept 0)"},
        {"a balance no integer holds", AppBlocker::balanceKey, 1e300,
         "Refused stored TamsoMac_TokenBalance (the number 1e+300); kept 0"},
        {"a balance below 0", AppBlocker::balanceKey, QVariant::fromValue<qint64>(-5),
         "Refused stored TamsoMac_TokenBalance (the integer -5); kept 0"},
        {"a mode of another letter case", AppBlocker::modeKey, QStringLiteral("soft"),
         R"(Refused stored TamsoMac_FocusMode (the text "soft"); kept awareness)"},
        {"garbage for the soft-block settings", AppBlocker::softKey, QByteArray("\x7f garbage"),
         "Refused stored TamsoMac_SoftConfig (data of 9 bytes); kept the default soft-block settings"},
        {"soft-block settings as a list", AppBlocker::softKey, QVariantList {1, 2},
         "Refused stored TamsoMac_SoftConfig (a list of 2 items); kept the default soft-block settings"},
        {"a hard session with a stake as a word", AppBlocker::hardKey,
         QJsonDocument(mistyped).toJson(QJsonDocument::Compact),
         "Refused stored TamsoMac_HardSession (data of %1 bytes); kept no hard session"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        defaults().set(c.key, c.stored);
        const qsizetype before = logLines().size();
        blocker();
        QString line = QStringLiteral("TamsoMac: ") + QString::fromUtf8(c.line);
        if (line.contains(u"%1"))
            line = line.arg(c.stored.toByteArray().size());
        EXPECT_EQ(logLines().mid(before).filter(QStringLiteral("Refused stored")), QStringList {line});
        EXPECT_EQ(blocker().currentMode(), FocusMode::awareness);
        EXPECT_EQ(blocker().softConfig(), SoftBlockConfig {});
        EXPECT_FALSE(blocker().hardSession().has_value());
        EXPECT_EQ(blocker().tokenBalance(), 0);
    }
}

TEST_F(AppBlockerStateTest, SaveStateStoresEverythingAndTheStatusFileFollowsTheSession)
{
    blocker().setTokenBalance(1'000);
    SoftBlockConfig config;
    config.costPerOpen = 300;
    config.blockedDomains = {QStringLiteral("reddit.com")};
    blocker().setSoftConfig(config);
    blocker().saveState();
    EXPECT_EQ(defaults().string(AppBlocker::modeKey), QStringLiteral("Awareness"));
    EXPECT_EQ(SoftBlockConfig::decode(*defaults().data(AppBlocker::softKey)), config);
    EXPECT_EQ(defaults().integer(AppBlocker::balanceKey), 1'000);
    EXPECT_FALSE(defaults().contains(AppBlocker::hardKey));
    EXPECT_FALSE(QFile::exists(statusFilePath()));

    ASSERT_TRUE(blocker().activateHard({}, {}, 100, 60));
    const QDateTime endDate = blocker().hardSession()->endDate;
    EXPECT_EQ(statusEndsAt(), JsonCoding::encodeDate(endDate));

    // Past the end, before the completion has run: the record stays, the file goes.
    clock().sleep(61min);
    blocker().saveState();
    EXPECT_TRUE(defaults().contains(AppBlocker::hardKey));
    EXPECT_FALSE(QFile::exists(statusFilePath()));

    // Everything comes back after a restart.
    restart();
    EXPECT_EQ(blocker().softConfig(), config);
    EXPECT_EQ(blocker().tokenBalance(), 900);
}

TEST_F(AppBlockerStateTest, OneSaveWritesTheDefaultsFileOnceAndNothingIsLostAtExit)
{
    blocker().setTokenBalance(1'000);
    runPosted();
    QStringList writes;
    AtomicFile::setCommitObserverForTesting([&writes](const QString &path) { writes.append(path); });

    blocker().saveState();
    runPosted();
    EXPECT_EQ(writes, QStringList {UserDefaults::standardFilePath()}) << "four values, one write";

    // Changed and saved, then an orderly end before the next turn: the change is on disk all the same.
    blocker().setTokenBalance(700);
    blocker().saveState();
    restart();
    EXPECT_EQ(writes.size(), 2);
    EXPECT_EQ(blocker().tokenBalance(), 700);
}

TEST_F(AppBlockerStateTest, AnUnreadableStoredSettingsRecordLeavesTheDefaults)
{
    defaults().set(AppBlocker::softKey, QByteArray(R"({"costPerOpen": "cheap"})"));
    defaults().set(AppBlocker::hardKey, QByteArray("not json"));
    EXPECT_EQ(blocker().softConfig(), SoftBlockConfig {});
    EXPECT_FALSE(blocker().hardSession().has_value());
}

TEST_F(AppBlockerStateTest, ViewsHearOfEveryChangeOfTheAccountLink)
{
    int changes = 0;
    QObject::connect(&blocker(), &AppBlocker::changed, &blocker(), [&] { ++changes; });
    MacAccountManager::shared()->setLinkedUidForTesting(QStringLiteral("user-1"));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(blocker().isBalanceSyncing());
    MacAccountManager::shared()->setMirrorForTesting(MacAccountManager::MirroredAccount {.tokenBalance = 40});
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(blocker().isBalanceSyncing());
    EXPECT_EQ(blocker().effectiveBalance(), 40);
}

TEST_F(AppBlockerStateTest, TheTrackerAsksTheBlockerAboutSitesWhileItLives)
{
    SoftBlockConfig config;
    config.blockedDomains = {QStringLiteral("reddit.com")};
    blocker().setSoftConfig(config);
    EXPECT_EQ(&BlockedSiteHandler::current(), &blocker());
    EXPECT_EQ(BlockedSiteHandler::current().allBlockedDomains(), config.allBlockedDomains());

    restart();
    EXPECT_TRUE(BlockedSiteHandler::current().allBlockedDomains().isEmpty()) << "gone with the blocker";
}

TEST_F(AppBlockerStateTest, ASiteAddedByHandIsBlockedAtOnceOnlyDuringASession)
{
    blocker();
    SocialSelection::shared()->addCustomDomain(QStringLiteral("news.example.org"));
    EXPECT_FALSE(blocker().softConfig().blockedDomains.contains(QStringLiteral("news.example.org")));

    blocker().activateSoft();
    SocialSelection::shared()->addCustomDomain(QStringLiteral("https://www.Example.com/feed"));
    EXPECT_TRUE(blocker().softConfig().blockedDomains.contains(QStringLiteral("example.com")));
    EXPECT_TRUE(SoftBlockConfig::decode(*defaults().data(AppBlocker::softKey))
                    ->blockedDomains.contains(QStringLiteral("example.com")));
}
