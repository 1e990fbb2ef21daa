#include "AccountTestFixture.h"
#include "TamsoMac/Core/MacFriendsMirror.h"

using namespace Qt::StringLiterals;

namespace {

using Answer = TestBackend::Answer;
using std::chrono::seconds;

TEST(MacFriendProfileTest, ProfileAndLabel)
{
    struct Case
    {
        const char *name;
        QVariantMap fields;
        MacFriendProfile expected;
        QString label;
    };
    const Case cases[] = {
        {"every field",
         {{u"progressProfileDisplayName"_s, u"Mia PARK"_s},
          {u"progressProfileNickname"_s, u"Mia.P"_s},
          {u"profilePhotoURL"_s, u"https://cdn.example/mia.png"_s},
          {u"progressStreakCurrent"_s, 34}},
         {.uid = u"f1"_s,
          .displayName = u"Mia PARK"_s,
          .nickname = u"Mia.P"_s,
          .photoURL = u"https://cdn.example/mia.png"_s,
          .streak = 34},
         u"mia park"_s},
        {"no display name: the nickname behind @",
         {{u"progressProfileNickname"_s, u"Leo"_s}, {u"progressStreakCurrent"_s, 2.5}},
         {.uid = u"f1"_s, .nickname = u"Leo"_s},
         u"@leo"_s},
        {"empty names and mistyped fields",
         {{u"progressProfileDisplayName"_s, u""_s},
          {u"progressProfileNickname"_s, u""_s},
          {u"profilePhotoURL"_s, 7},
          {u"progressStreakCurrent"_s, u"12"_s}},
         {.uid = u"f1"_s, .displayName = u""_s, .nickname = u""_s},
         u"friend"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MacFriendProfile profile = MacFriendsMirror::parseProfile(u"f1"_s, c.fields);
        EXPECT_TRUE(profile == c.expected);
        EXPECT_EQ(profile.label(), c.label);
    }
}

class FriendsMirrorTest : public AccountTest
{
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        for (const QString &id : {u"f1"_s, u"f2"_s, u"f3"_s, u"f4"_s, u"f5"_s})
            backend.setDocument(u"users/"_s + id, {{u"progressProfileNickname"_s, id}});
        backend.setDocument(kUser, {{u"friendIds"_s, QStringList {u"f1"_s, u"f2"_s, u"f3"_s}}});
        signIn(u"u1"_s);
    }

    MacFriendsMirror &mirror() { return *MacFriendsMirror::shared(); }

    QStringList friendIds()
    {
        QStringList ids;
        for (const MacFriendProfile &profile : mirror().friends().value_or(QList<MacFriendProfile>()))
            ids.append(profile.uid);
        return ids;
    }

    void setFriends(const QStringList &ids) { backend.patchDocument(kUser, {{u"friendIds"_s, ids}}); }

    const QString kUser = u"users/u1"_s;
    const seconds interval {5};
};

TEST_F(FriendsMirrorTest, FriendsAsListedWithoutBlockedOrMissing)
{
    backend.setDocument(kUser,
                        {{u"friendIds"_s, QStringList {u"f1"_s, u"f2"_s, u"gone"_s, u"f3"_s, u"f4"_s, u"a/b"_s}},
                         {u"blockedBy"_s, QStringList {u"f2"_s}},
                         {u"blockedUids"_s, QStringList {u"f4"_s}}});
    backend.setDocument(u"users/u1/friendRequests/r1"_s, {{u"status"_s, u"pending"_s}});
    backend.setDocument(u"users/u1/friendRequests/r2"_s, {{u"status"_s, u"pending"_s}});
    backend.setDocument(u"users/u1/friendRequests/r3"_s, {{u"status"_s, u"accepted"_s}});
    mirror().start(u"u1"_s);
    EXPECT_EQ(mirror().friends(), std::nullopt);
    ASSERT_TRUE(waitFor([&] { return mirror().friends().has_value() && mirror().incomingRequestCount() == 2; }));
    EXPECT_EQ(friendIds(), (QStringList {u"f1"_s, u"f3"_s}));
    EXPECT_EQ(mirror().friends()->first().label(), u"@f1"_s);
    EXPECT_EQ(backend.requestCount(u"batchGet"_s), 1) << "one read for the whole batch";

    // A refused request listener counts as none waiting.
    backend.scriptAlways(u"runQuery"_s, Answer::raw(403, R"({"error":{"code":403}})"));
    advance(seconds(10));
    ASSERT_TRUE(waitFor([&] { return mirror().incomingRequestCount() == 0; }));
}

TEST_F(FriendsMirrorTest, FriendsReadAgainOnlyWhenTheyChange)
{
    mirror().start(u"u1"_s);
    ASSERT_TRUE(waitFor([&] { return friendIds().size() == 3; }));
    ASSERT_TRUE(waitForQuiet());

    backend.patchDocument(kUser, {{u"progressStreakCurrent"_s, 9}});
    backend.patchDocument(u"users/f1"_s, {{u"progressStreakCurrent"_s, 40}});
    pass(interval);
    EXPECT_EQ(backend.requestCount(u"batchGet"_s), 1) << "the same friends are not read again";
    EXPECT_EQ(mirror().friends()->first().streak, 0);

    setFriends({u"f3"_s, u"f1"_s});
    pass(interval);
    EXPECT_EQ(backend.requestCount(u"batchGet"_s), 2);
    EXPECT_EQ(friendIds(), (QStringList {u"f3"_s, u"f1"_s}));
    EXPECT_EQ(mirror().friends()->at(1).streak, 40);

    // No friend list at all: loaded and empty.
    backend.setDocument(kUser, {{u"progressStreakCurrent"_s, 9}});
    pass(interval);
    ASSERT_TRUE(mirror().friends().has_value());
    EXPECT_TRUE(mirror().friends()->isEmpty());
}

TEST_F(FriendsMirrorTest, AnOlderBatchNeverReplacesANewerOne)
{
    mirror().start(u"u1"_s);
    ASSERT_TRUE(waitFor([&] { return friendIds().size() == 3; }));
    ASSERT_TRUE(waitForQuiet());

    // The read of {f4} is slow; the friends change again to {f5}, read at once.
    backend.scriptOnce(u"batchGet"_s, Answer::held());
    setFriends({u"f4"_s});
    advance(interval);
    ASSERT_TRUE(waitFor([&] { return backend.heldCount() == 1; }));
    setFriends({u"f5"_s});
    pass(interval);
    ASSERT_EQ(friendIds(), QStringList {u"f5"_s});
    backend.releaseHeld();
    settle();
    EXPECT_EQ(friendIds(), QStringList {u"f5"_s});
}

TEST_F(FriendsMirrorTest, NothingLandsAfterStop)
{
    backend.setDocument(u"users/u1/friendRequests/r1"_s, {{u"status"_s, u"pending"_s}});
    backend.scriptOnce(u"batchGet"_s, Answer::held());
    mirror().start(u"u1"_s);
    ASSERT_TRUE(waitFor([&] { return backend.heldCount() == 1 && mirror().incomingRequestCount() == 1; }));

    mirror().stop();
    EXPECT_EQ(mirror().incomingRequestCount(), 0);
    backend.releaseHeld();
    settle();
    advance(interval);
    settle();
    EXPECT_EQ(mirror().friends(), std::nullopt);
    EXPECT_EQ(mirror().incomingRequestCount(), 0);
}

TEST_F(FriendsMirrorTest, AFailedBatchIsReadAgainLater)
{
    backend.scriptOnce(u"batchGet"_s, Answer::raw(503, "busy"));
    mirror().start(u"u1"_s);
    ASSERT_TRUE(waitFor([&] { return backend.requestCount(u"batchGet"_s) == 1; }));
    ASSERT_TRUE(waitForQuiet());
    EXPECT_EQ(mirror().friends(), std::nullopt) << "no made-up empty list";

    pass(MacFriendsMirror::kProfileRetryDelay);
    ASSERT_TRUE(waitFor([&] { return friendIds().size() == 3; }));
}

} // namespace
