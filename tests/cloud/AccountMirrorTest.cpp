#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QUuid>

#include "AccountTestFixture.h"
#include "TamsoMac/Core/MacAvatarStore.h"

using namespace Qt::StringLiterals;

namespace {

using Answer = TestBackend::Answer;
using MirroredAccount = MacAccountManager::MirroredAccount;
using std::chrono::seconds;

const QString kUser = u"users/u1"_s;
const QStringList kFrameKeys {u"bigJoy"_s, u"mildHappy"_s, u"mildSad"_s, u"deepSad"_s};

class AccountMirrorTest : public AccountTest
{
protected:
    MacAvatarStore &store() { return *MacAvatarStore::shared(); }
    QList<MacAvatarFrame> linkedFrames() { return store().linkedFrames().keys(); }

    static QString cacheFile(const QString &key)
    {
        return MacAccountManager::linkedAvatarFolder() + u'/' + key + u".png"_s;
    }

    static QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    const seconds interval {5};
};

QVariantMap transaction(const QVariantMap &changes = {}, const QStringList &without = {})
{
    QVariantMap element {{u"id"_s, u"6F1C2B0E-3D4A-4E5F-8A9B-0C1D2E3F4A5B"_s},
                         {u"date"_s, 1'700'000'000.25},
                         {u"amount"_s, -200},
                         {u"description"_s, u"Unlocked: Safari"_s},
                         {u"category"_s, u"mac_unlock"_s},
                         {u"type"_s, u"spent"_s}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        element.insert(it.key(), it.value());
    for (const QString &key : without)
        element.remove(key);
    return element;
}

TEST(MirroredAccountTest, FieldsFallBackWhenMissingOrOfTheWrongType)
{
    struct Case
    {
        const char *name;
        QVariantMap fields;
        MirroredAccount expected;
    };
    const QString address = u"https://cdn.example/bigJoy.png"_s;
    const Case cases[] = {
        {"an empty document", {}, {}},
        {"the current streak wins over the server's",
         {{u"progressStreakCurrent"_s, 12}, {u"serverStreak"_s, 30}},
         {.streak = 12}},
        {"the server's streak without a current one", {{u"serverStreak"_s, 30}}, {.streak = 30}},
        {"a streak written as text counts as missing", {{u"progressStreakCurrent"_s, u"12"_s}}, {}},
        {"a fractional streak counts as missing",
         {{u"progressStreakCurrent"_s, 12.5}, {u"serverStreak"_s, 3}},
         {.streak = 3}},
        {"tokens without a progress balance", {{u"tokens"_s, 500}}, {.tokenBalance = 500}},
        {"the progress balance wins over tokens",
         {{u"progressTokenBalance"_s, 40}, {u"tokens"_s, 500}},
         {.tokenBalance = 40}},
        {"names and the referral code as texts",
         {{u"progressProfileNickname"_s, u"ada"_s},
          {u"progressProfileDisplayName"_s, u"Ada L"_s},
          {u"referralCode"_s, u"AbC 1"_s}},
         {.nickname = u"ada"_s, .displayName = u"Ada L"_s, .referralCode = u"AbC 1"_s}},
        {"a name of the wrong type is absent", {{u"progressProfileNickname"_s, 5}}, {}},
        {"a truth value is not a count", {{u"inviteCount"_s, true}}, {}},
        {"claimed rewards collapse repeats",
         {{u"claimedRewards"_s, QVariantList {u"a"_s, u"a"_s, u"b"_s}}, {u"inviteCount"_s, 3}},
         {.inviteCount = 3, .claimedRewards = {u"a"_s, u"b"_s}}},
        {"claimed rewards with a number among them are none", {{u"claimedRewards"_s, QVariantList {u"a"_s, 1}}}, {}},
        {"frame addresses",
         {{u"avatarFrameURLs"_s, QVariantMap {{u"bigJoy"_s, address}}}},
         {.avatarFrameURLs = {{u"bigJoy"_s, address}}}},
        {"a frame map with one address that is not a text is none",
         {{u"avatarFrameURLs"_s, QVariantMap {{u"bigJoy"_s, address}, {u"mildSad"_s, 3}}}},
         {}},
    };
    // Every field but the transactions is read afresh, whatever the previous mirror held.
    const MirroredAccount previous {.streak = 99, .tokenBalance = 99, .nickname = u"old"_s, .inviteCount = 99};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(MirroredAccount::fromDocument(c.fields, previous) == c.expected);
    }
}

TEST(MirroredAccountTest, TransactionsKeepOnlyTheEntriesThatQualify)
{
    const MirroredAccount previous
        = MirroredAccount::fromDocument({{u"progressTokenTransactions"_s, QVariantList {transaction()}}}, {});
    ASSERT_EQ(previous.transactions.size(), 1);
    const MacTokenTransaction &entry = previous.transactions.first();
    EXPECT_EQ(entry.id, QUuid::fromString(u"6F1C2B0E-3D4A-4E5F-8A9B-0C1D2E3F4A5B"_s));
    EXPECT_EQ(entry.date, QDateTime::fromMSecsSinceEpoch(1'700'000'000'250, Qt::UTC));
    EXPECT_EQ(entry.amount, -200);
    EXPECT_EQ(entry.type, MacTokenTransaction::TxType::spent);
    EXPECT_EQ(entry.uid, std::nullopt);

    struct Case
    {
        const char *name;
        QVariant list;
        qsizetype kept;
        bool previousKept;
    };
    const Case cases[] = {
        {"no list keeps the previous one", QVariant(), 1, true},
        {"a list that is not of objects keeps the previous one", QVariantList {transaction(), 5}, 1, true},
        {"an empty list empties it", QVariantList {}, 0, false},
        {"entries that do not qualify are dropped alone",
         QVariantList {
             transaction({{u"type"_s, u"gift"_s}}),
             transaction({}, {u"amount"_s}),
             transaction({{u"amount"_s, 2.5}}),
             transaction({{u"date"_s, u"yesterday"_s}}),
             transaction({{u"date"_s, 1e300}}),
             transaction({{u"description"_s, 4}}),
             transaction({{u"amount"_s, 50}, {u"type"_s, u"earned"_s}}),
         },
         1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap fields {{u"progressTokenBalance"_s, 10}};
        if (c.list.isValid())
            fields.insert(u"progressTokenTransactions"_s, c.list);
        const MirroredAccount mirrored = MirroredAccount::fromDocument(fields, previous);
        EXPECT_EQ(mirrored.transactions.size(), c.kept);
        if (c.previousKept) {
            EXPECT_EQ(mirrored.transactions, previous.transactions);
        }
    }

    // An entry without a usable id gets a new one on every read.
    for (const QVariantMap &element : {transaction({}, {u"id"_s}), transaction({{u"id"_s, u"x-1"_s}})}) {
        const QVariantMap fields {{u"progressTokenTransactions"_s, QVariantList {element}}};
        const QUuid first = MirroredAccount::fromDocument(fields, {}).transactions.value(0).id;
        const QUuid second = MirroredAccount::fromDocument(fields, {}).transactions.value(0).id;
        EXPECT_FALSE(first.isNull());
        EXPECT_NE(first, second);
    }
}

TEST_F(AccountMirrorTest, MirrorFollowsTheDocument)
{
    backend.setDocument(kUser,
                        {{u"progressTokenBalance"_s, 500},
                         {u"progressProfileNickname"_s, u"ada"_s},
                         {u"progressTokenTransactions"_s, QVariantList {transaction()}}});
    link(u"u1"_s);
    EXPECT_EQ(account().mirror()->tokenBalance, 500);
    EXPECT_EQ(account().mirror()->nickname, u"ada"_s);
    EXPECT_EQ(account().mirror()->transactions.size(), 1);

    // The phone rewrites the document without its transactions: the list stays.
    QSignalSpy changes(&account(), &MacAccountManager::mirrorChanged);
    backend.setDocument(kUser, {{u"progressTokenBalance"_s, 450}});
    pass(interval);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(account().mirror()->tokenBalance, 450);
    EXPECT_EQ(account().mirror()->nickname, std::nullopt);
    EXPECT_EQ(account().mirror()->transactions.size(), 1);
}

// The link ends only when the service says the account is gone or no longer ours, never because the
// service or the network has trouble.
TEST_F(AccountMirrorTest, RevocationOnlyWhenTheAccountIsGoneOrRefused)
{
    const QString revoked = u"TamsoMac: linked account no longer exists — unlinking"_s;
    struct Case
    {
        const char *name;
        std::function<void(TestBackend &)> fault;
        seconds wait;
        bool revokes;
    };
    const Case cases[] = {
        {"the document was deleted", [](TestBackend &b) { b.removeDocument(kUser); }, seconds(5), true},
        {"the read is refused",
         [](TestBackend &b) {
             b.scriptAlways(u"get:"_s + kUser,
                            Answer::raw(403, R"({"error":{"code":403,"status":"PERMISSION_DENIED"}})"));
         },
         seconds(5), true},
        {"the sign-in is refused even after a renewal",
         [](TestBackend &b) {
             b.scriptAlways(u"get:"_s + kUser,
                            Answer::raw(401, R"({"error":{"code":401,"status":"UNAUTHENTICATED"}})"));
         },
         seconds(5), true},
        {"the account was disabled", [](TestBackend &b) { b.setUserDisabled(u"u1"_s, true); }, seconds(3600), true},
        {"the server is busy", [](TestBackend &b) { b.scriptAlways(u"get:"_s + kUser, Answer::raw(503, "busy")); },
         seconds(5), false},
        {"the connection drops", [](TestBackend &b) { b.scriptAlways(u"get:"_s + kUser, Answer::dropped()); },
         seconds(5), false},
        {"the token service refuses the API key",
         [](TestBackend &b) {
             b.scriptAlways(
                 u"refresh"_s,
                 Answer::raw(403, R"({"error":{"code":403,"message":"Requests to this API are blocked."}})"));
         },
         seconds(3600), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        backend.setDocument(kUser, {{u"progressTokenBalance"_s, 100}});
        if (!account().linkedUid())
            link(u"u1"_s);
        EXPECT_FALSE(account().linkRevoked()) << "a new link clears the mark";
        const qsizetype revokedBefore = logLines().count(revoked);
        c.fault(backend);
        advance(c.wait);
        if (c.revokes) {
            ASSERT_TRUE(waitFor([&] { return !account().linkedUid().has_value(); }));
            EXPECT_TRUE(account().linkRevoked());
            EXPECT_EQ(account().mirror(), std::nullopt);
            EXPECT_EQ(logLines().count(revoked), revokedBefore + 1);
        } else {
            settle(std::chrono::milliseconds(300));
            advance(seconds(1));
            settle(std::chrono::milliseconds(300));
            EXPECT_EQ(account().linkedUid(), u"u1"_s);
            EXPECT_EQ(AuthClient::shared()->currentUid(), u"u1"_s);
            EXPECT_TRUE(account().mirror().has_value()) << "the last mirror stays";
            EXPECT_FALSE(account().linkRevoked());
            EXPECT_EQ(logLines().count(revoked), revokedBefore);
        }
        backend.clearScripts();
        backend.setUserDisabled(u"u1"_s, false);
        ASSERT_TRUE(waitForQuiet());
    }
}

TEST_F(AccountMirrorTest, RefusalAfterTheLinkEndedChangesNothing)
{
    link(u"u1"_s);
    backend.scriptOnce(u"get:"_s + kUser, Answer::held());
    advance(interval);
    ASSERT_TRUE(waitFor([&] { return backend.heldCount() == 1; }));
    AuthClient::shared()->signOut();
    ASSERT_TRUE(waitFor([&] { return !account().linkedUid().has_value(); }));

    backend.removeDocument(kUser);
    backend.releaseHeld();
    advance(interval);
    settle();
    EXPECT_FALSE(account().linkRevoked());
    EXPECT_FALSE(logged(u"TamsoMac: linked account no longer exists — unlinking"_s));
}

TEST_F(AccountMirrorTest, AvatarFramesFollowTheAddressMap)
{
    const QList<QColor> colors {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    QVariantMap urls;
    for (int i = 0; i < kFrameKeys.size(); ++i) {
        backend.setFile(kFrameKeys.at(i) + u".png"_s, png(colors.at(i)));
        urls.insert(kFrameKeys.at(i), backend.fileUrl(kFrameKeys.at(i) + u".png"_s));
    }
    backend.setDocument(kUser, {{u"progressTokenBalance"_s, 1}, {u"avatarFrameURLs"_s, urls}});
    link(u"u1"_s);
    ASSERT_TRUE(waitFor([&] { return linkedFrames().size() == 4; }));
    EXPECT_EQ(backend.requestCount(u"file"_s), 4);
    for (const auto &download : backend.requests(u"file"_s))
        EXPECT_FALSE(download.hasHeader("authorization")) << "the account's token stays with the backend";
    for (int i = 0; i < kFrameKeys.size(); ++i)
        EXPECT_EQ(fileBytes(cacheFile(kFrameKeys.at(i))), png(colors.at(i))) << "kept as received";
    EXPECT_EQ(store().image(MacAvatarFrame::mildSad).pixelColor(0, 0), QColor(Qt::blue));

    // The same map again, with another field changed: nothing is downloaded.
    backend.patchDocument(kUser, {{u"progressTokenBalance"_s, 2}});
    pass(interval);
    EXPECT_EQ(account().mirror()->tokenBalance, 2);
    EXPECT_EQ(backend.requestCount(u"file"_s), 4);

    // One address changes: all four come again. Two of them fail now and are left out, although
    // their older cache files are still there.
    backend.setFile(u"bigJoy-2.png"_s, png(Qt::magenta));
    backend.setFile(u"broken.png"_s, "not a picture");
    urls.insert(u"bigJoy"_s, backend.fileUrl(u"bigJoy-2.png"_s));
    urls.insert(u"mildSad"_s, backend.fileUrl(u"missing.png"_s));
    urls.insert(u"deepSad"_s, backend.fileUrl(u"broken.png"_s));
    backend.patchDocument(kUser, {{u"avatarFrameURLs"_s, urls}});
    pass(interval);
    EXPECT_EQ(backend.requestCount(u"file"_s), 8);
    EXPECT_EQ(linkedFrames(), (QList<MacAvatarFrame> {MacAvatarFrame::bigJoy, MacAvatarFrame::mildHappy}));
    EXPECT_EQ(store().image(MacAvatarFrame::bigJoy).pixelColor(0, 0), QColor(Qt::magenta));
    EXPECT_EQ(fileBytes(cacheFile(u"deepSad"_s)), png(Qt::yellow));

    // Unlinking clears the frames and keeps the files; the next link shows them until its own
    // download is done.
    account().unlink();
    ASSERT_TRUE(waitFor([&] { return !account().linkedUid().has_value(); }));
    EXPECT_TRUE(linkedFrames().isEmpty());
    backend.scriptAlways(u"file"_s, Answer::held());
    link(u"u1"_s);
    ASSERT_TRUE(waitFor([&] { return backend.heldCount() == 1; }));
    EXPECT_EQ(linkedFrames().size(), 4);
    EXPECT_EQ(store().image(MacAvatarFrame::deepSad).pixelColor(0, 0), QColor(Qt::yellow));
    backend.clearScripts();
    backend.releaseHeld();
    ASSERT_TRUE(waitFor([&] { return linkedFrames().size() == 2; }));

    // No addresses at all: no linked frames.
    backend.patchDocument(kUser, {{u"avatarFrameURLs"_s, QVariantMap()}});
    pass(interval);
    EXPECT_TRUE(linkedFrames().isEmpty());
}

TEST_F(AccountMirrorTest, AvatarAddressesThatMustNotBeFetched)
{
    QFile local(tempPath() + u"/local.png"_s);
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write(png(Qt::red));
    local.close();
    backend.setFile(u"huge.png"_s, png(Qt::red, QSize(2200, 2200)));
    backend.setFile(u"long.png"_s, png(Qt::red) + QByteArray(5 * 1024 * 1024, 'x'));
    backend.setFile(u"fine.png"_s, png(Qt::green));
    const QVariantMap urls {
        {u"bigJoy"_s, QUrl::fromLocalFile(local.fileName()).toString()},
        {u"mildHappy"_s, u"http://example.com/mildHappy.png"_s},
        {u"mildSad"_s, backend.fileUrl(u"huge.png"_s)},
        {u"deepSad"_s, backend.fileUrl(u"fine.png"_s)},
    };
    backend.setDocument(kUser, {{u"progressTokenBalance"_s, 1}, {u"avatarFrameURLs"_s, urls}});
    link(u"u1"_s);
    ASSERT_TRUE(waitFor([&] { return !linkedFrames().isEmpty(); }));
    EXPECT_EQ(linkedFrames(), QList<MacAvatarFrame> {MacAvatarFrame::deepSad});
    EXPECT_EQ(backend.requestCount(u"file"_s), 2) << "only the loopback test server was asked";
    EXPECT_EQ(QDir(MacAccountManager::linkedAvatarFolder()).entryList(QDir::Files), QStringList {u"deepSad.png"_s});

    // An answer longer than any avatar is cut off.
    QVariantMap longer = urls;
    longer.insert(u"deepSad"_s, backend.fileUrl(u"long.png"_s));
    longer.insert(u"bigJoy"_s, backend.fileUrl(u"fine.png"_s));
    backend.patchDocument(kUser, {{u"avatarFrameURLs"_s, longer}});
    pass(interval);
    EXPECT_EQ(linkedFrames(), QList<MacAvatarFrame> {MacAvatarFrame::bigJoy});
}

} // namespace
