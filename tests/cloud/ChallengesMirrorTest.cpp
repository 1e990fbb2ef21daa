#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <limits>
#include <ostream>

#include "AccountTestFixture.h"
#include "SocialFixture.h"
#include "TamsoMac/Core/MacChallengesMirror.h"
#include "TamsoMac/Core/MacFriendsMirror.h"
#include "TamsoMac/Core/MacRemoteAvatarCache.h"
#include "cloud/DocumentSnapshot.h"

using namespace Qt::StringLiterals;

inline void PrintTo(MacChallenge::Outcome outcome, std::ostream *os)
{
    static const char *const names[] = {"won", "lost", "draw"};
    *os << names[static_cast<int>(outcome)];
}

namespace {

using Answer = TestBackend::Answer;
using Outcome = MacChallenge::Outcome;
using std::chrono::seconds;

const QDateTime kStart = QDateTime(QDate(2026, 3, 8), QTime(9, 0), Qt::UTC);

DocumentSnapshot document(const QString &collection, const QString &id, const QVariantMap &fields)
{
    return DocumentSnapshot {DocumentPath {collection, id}, true, fields, {}, {}};
}

QVariantMap with(QVariantMap fields, const QVariantMap &changes, const QStringList &without = {})
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        fields.insert(it.key(), it.value());
    for (const QString &key : without)
        fields.remove(key);
    return fields;
}

const QVariantMap kRequired {{u"type"_s, u"moreTokens"_s}, {u"status"_s, u"active"_s}, {u"creatorUid"_s, u"u1"_s}};

TEST(MacChallengeTest, DocumentsReadByCollection)
{
    const QVariantMap fullP2P = with(kRequired,
                                     {{u"stake"_s, 200},
                                      {u"durationDays"_s, 7},
                                      {u"createdAt"_s, kStart.addDays(-1)},
                                      {u"startsAt"_s, kStart},
                                      {u"endsAt"_s, kStart.addDays(7)},
                                      {u"opponentUid"_s, u"u2"_s},
                                      {u"creatorNickname"_s, u"ada"_s},
                                      {u"creatorDisplayName"_s, u"Ada L"_s},
                                      {u"opponentDisplayName"_s, u"Bo"_s},
                                      {u"winnerUid"_s, u"u2"_s},
                                      {u"appDisplayName"_s, u"Instagram"_s},
                                      {u"creatorScore"_s, 120},
                                      {u"opponentScore"_s, 80.5},
                                      {u"creatorScoreBucket"_s, u"lt90"_s},
                                      {u"opponentScoreBucket"_s, u"lt5"_s},
                                      {u"creatorOpenedAt"_s, kStart.addDays(1)},
                                      {u"opponentOpenedAt"_s, kStart.addDays(2)},
                                      {u"won"_s, true},
                                      {u"score"_s, 5}});
    const MacChallenge expectedP2P {.id = u"c1"_s,
                                    .kind = MacChallenge::Kind::p2p,
                                    .typeRaw = u"moreTokens"_s,
                                    .status = u"active"_s,
                                    .stake = 200,
                                    .durationDays = 7,
                                    .createdAt = kStart.addDays(-1),
                                    .startsAt = kStart,
                                    .endsAt = kStart.addDays(7),
                                    .creatorUid = u"u1"_s,
                                    .opponentUid = u"u2"_s,
                                    .creatorName = u"ada"_s,
                                    .opponentName = u"Bo"_s,
                                    .winnerUid = u"u2"_s,
                                    .appDisplayName = u"Instagram"_s,
                                    .creatorScore = 120.0,
                                    .opponentScore = 80.5,
                                    .creatorScoreBucket = u"lt90"_s,
                                    .opponentScoreBucket = u"lt5"_s,
                                    .creatorOpenedAt = kStart.addDays(1),
                                    .opponentOpenedAt = kStart.addDays(2)};
    // The same document in the solo collection reads the solo keys into the creator's side.
    const QVariantMap fullSolo = with(fullP2P, {{u"scoreBucket"_s, u"gte8h"_s}, {u"openedAt"_s, kStart}});
    const MacChallenge expectedSolo {.id = u"c1"_s,
                                     .kind = MacChallenge::Kind::solo,
                                     .typeRaw = u"moreTokens"_s,
                                     .status = u"active"_s,
                                     .stake = 200,
                                     .durationDays = 7,
                                     .createdAt = kStart.addDays(-1),
                                     .startsAt = kStart,
                                     .endsAt = kStart.addDays(7),
                                     .creatorUid = u"u1"_s,
                                     .soloWon = true,
                                     .appDisplayName = u"Instagram"_s,
                                     .creatorScore = 5.0,
                                     .creatorScoreBucket = u"gte8h"_s,
                                     .creatorOpenedAt = kStart};

    struct Case
    {
        const char *name;
        bool solo;
        QVariantMap fields;
        // Applied to a record of the required fields alone; none when the document is skipped.
        std::optional<std::function<void(MacChallenge &)>> expect;
    };
    const auto skipped = std::nullopt;
    const auto unchanged = [](MacChallenge &) {};
    const Case cases[] = {
        {"no status: skipped", false, with(kRequired, {}, {u"status"_s}), skipped},
        {"a type that is no text: skipped", false, with(kRequired, {{u"type"_s, 3}}), skipped},
        {"no creator: skipped", true, with(kRequired, {}, {u"creatorUid"_s}), skipped},
        {"required fields alone", false, kRequired, unchanged},
        {"no stake: 0", false, with(kRequired, {{u"durationDays"_s, 3}}), [](MacChallenge &c) { c.durationDays = 3; }},
        {"a fractional or textual stake: 0", false, with(kRequired, {{u"stake"_s, 2.5}, {u"durationDays"_s, u"3"_s}}),
         unchanged},
        {"an unknown status is kept", false, with(kRequired, {{u"status"_s, u"declined"_s}}),
         [](MacChallenge &c) { c.status = u"declined"_s; }},
        {"the nickname wins over the display name", false,
         with(kRequired, {{u"opponentNickname"_s, u"bo"_s}, {u"opponentDisplayName"_s, u"Bo B"_s}}),
         [](MacChallenge &c) { c.opponentName = u"bo"_s; }},
        {"an empty nickname still wins", false,
         with(kRequired, {{u"creatorNickname"_s, u""_s}, {u"creatorDisplayName"_s, u"Ada"_s}}),
         [](MacChallenge &c) { c.creatorName = u""_s; }},
        {"a nickname that is no text gives way to the display name", false,
         with(kRequired, {{u"creatorNickname"_s, 5}, {u"creatorDisplayName"_s, u"Ada"_s}}),
         [](MacChallenge &c) { c.creatorName = u"Ada"_s; }},
        {"a time that is a number is absent", false, with(kRequired, {{u"startsAt"_s, 1'773'000'000}}), unchanged},
        {"a truth value is no score", false, with(kRequired, {{u"creatorScore"_s, true}}), unchanged},
        {"a two-user document", false, fullP2P, [&](MacChallenge &c) { c = expectedP2P; }},
        {"a solo document", true, fullSolo, [&](MacChallenge &c) { c = expectedSolo; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentSnapshot snapshot = document(c.solo ? u"soloChallenges"_s : u"challenges"_s, u"c1"_s, c.fields);
        const auto parsed = c.solo ? MacChallengesMirror::parseSolo(snapshot) : MacChallengesMirror::parseP2P(snapshot);
        ASSERT_EQ(parsed.has_value(), c.expect.has_value());
        if (!c.expect)
            continue;
        MacChallenge expected {.id = u"c1"_s,
                               .kind = c.solo ? MacChallenge::Kind::solo : MacChallenge::Kind::p2p,
                               .typeRaw = u"moreTokens"_s,
                               .status = u"active"_s,
                               .creatorUid = u"u1"_s};
        (*c.expect)(expected);
        EXPECT_TRUE(*parsed == expected);
    }
}

TEST(MacChallengeTest, OutcomeForEachSide)
{
    struct Case
    {
        const char *name;
        MacChallenge challenge;
        std::optional<Outcome> forCreator;
        std::optional<Outcome> forOpponent;
    };
    const auto solo = [](const char *status, std::optional<bool> won) {
        return MacChallenge {.kind = MacChallenge::Kind::solo,
                             .status = QString::fromLatin1(status),
                             .creatorUid = u"u1"_s,
                             .soloWon = won};
    };
    const auto p2p = [](const char *status, std::optional<QString> winner) {
        return MacChallenge {
            .status = QString::fromLatin1(status), .creatorUid = u"u1"_s, .opponentUid = u"u2"_s, .winnerUid = winner};
    };
    const Case cases[] = {
        {"solo completed and won", solo("completed", true), Outcome::won, Outcome::won},
        {"solo expired and not won", solo("expired", false), Outcome::lost, Outcome::lost},
        {"solo completed without a verdict", solo("completed", std::nullopt), std::nullopt, std::nullopt},
        {"solo still active, whatever it says", solo("active", true), std::nullopt, std::nullopt},
        {"two users, completed with a winner", p2p("completed", u"u2"_s), Outcome::lost, Outcome::won},
        {"two users, completed without a winner", p2p("completed", std::nullopt), Outcome::draw, Outcome::draw},
        {"two users, forfeited, whatever the winner", p2p("forfeited", u"u1"_s), Outcome::draw, Outcome::draw},
        {"two users, still active", p2p("active", u"u1"_s), std::nullopt, std::nullopt},
        {"two users, an unknown status", p2p("declined", std::nullopt), std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.challenge.outcome(u"u1"_s), c.forCreator);
        EXPECT_EQ(c.challenge.outcome(u"u2"_s), c.forOpponent);
    }
}

TEST(MacChallengeTest, TextsOfAChallenge)
{
    struct Case
    {
        const char *name;
        MacChallenge challenge;
        // The creator's view: their own line, the other side's line.
        std::optional<QString> mine;
        std::optional<QString> theirs;
    };
    const auto challenge = [](const char *type, const char *status) {
        return MacChallenge {
            .typeRaw = QString::fromLatin1(type), .status = QString::fromLatin1(status), .creatorUid = u"u1"_s};
    };
    auto tokens = challenge("moreTokens", "active");
    tokens.creatorScore = 120.9;
    tokens.opponentScore = -3.7;
    auto scroll = challenge("lessScrollTime", "completed");
    scroll.creatorScoreBucket = u"lt90"_s;
    scroll.opponentScoreBucket = u"lt7h"_s;
    auto appRunning = challenge("dontOpenApp", "active");
    appRunning.opponentOpenedAt = kStart;
    auto appOver = challenge("dontOpenApp", "expired");
    auto other = challenge("walkMore", "active");
    other.creatorScore = 42.99;
    auto solo = challenge("lessAppTime", "active");
    solo.kind = MacChallenge::Kind::solo;
    solo.creatorScoreBucket = u"gte8h"_s;
    auto unbounded = challenge("moreTokens", "active");
    unbounded.creatorScore = std::numeric_limits<double>::quiet_NaN();

    const Case cases[] = {
        {"tokens truncated toward zero", tokens, u"120 tokens"_s, u"-3 tokens"_s},
        {"a known and an unknown bucket", scroll, u"≈ 1–1.5h"_s, u"lt7h"_s},
        {"an app opened, the other side still running", appRunning, std::nullopt, u"opened app"_s},
        {"an app never opened once over", appOver, u"never opened"_s, u"never opened"_s},
        {"another type: the bare number", other, u"42"_s, std::nullopt},
        {"solo: the user's side is the only one", solo, u"8h+"_s, std::nullopt},
        {"a score that is no number has no text", unbounded, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.challenge.resultLine(true, u"u1"_s), c.mine);
        EXPECT_EQ(c.challenge.resultLine(false, u"u1"_s), c.theirs);
    }
    // The opponent sees the same sides the other way round.
    EXPECT_EQ(tokens.resultLine(true, u"u2"_s), u"-3 tokens"_s);

    auto named = challenge("lessAppTime", "active");
    named.creatorName = u"ada"_s;
    named.opponentName = u""_s;
    EXPECT_EQ(named.opponentLabel(u"u1"_s), u"friend"_s) << "an empty name";
    EXPECT_EQ(named.opponentLabel(u"u2"_s), u"ada"_s);
    EXPECT_EQ(solo.opponentLabel(u"u1"_s), std::nullopt);

    EXPECT_EQ(challenge("dontOpenApp", "active").typeTitle(), u"don't open app"_s);
    EXPECT_EQ(challenge("lessAppTime", "active").typeTitle(), u"less in app"_s);
    EXPECT_EQ(other.typeTitle(), u"walkMore"_s);
}

TEST(MacChallengeTest, StartedOnceTheClockPassesTheStart)
{
    TestSandbox sandbox;
    MacChallenge challenge;
    EXPECT_TRUE(challenge.hasStarted()) << "no start: started";
    challenge.startsAt = sandbox.clock().now();
    EXPECT_TRUE(challenge.hasStarted());
    challenge.startsAt = sandbox.clock().now().addSecs(1);
    EXPECT_FALSE(challenge.hasStarted());
}

class ChallengesMirrorTest : public AccountTest
{
protected:
    MacChallengesMirror &mirror() { return *MacChallengesMirror::shared(); }

    QStringList ids()
    {
        QStringList list;
        for (const MacChallenge &challenge : mirror().challenges().value_or(QList<MacChallenge>()))
            list.append(challenge.id);
        return list;
    }

    void setChallenge(const QString &path, const QString &creator, const std::optional<QString> &opponent = {})
    {
        QVariantMap fields = with(kRequired, {{u"creatorUid"_s, creator}});
        if (opponent)
            fields.insert(u"opponentUid"_s, *opponent);
        backend.setDocument(path, fields);
    }

    // Lets answers arrive and be handled without running anything queued on the scheduler.
    static bool networkOnlyUntil(const std::function<bool()> &condition)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        while (!condition()) {
            if (elapsed.elapsed() > 5000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return true;
    }

    const seconds queryInterval {10};
};

TEST_F(ChallengesMirrorTest, CreatedThenChallengedThenSoloEachOnce)
{
    setChallenge(u"challenges/a-both"_s, u"u1"_s, u"u1"_s);
    setChallenge(u"challenges/b-created"_s, u"u1"_s, u"u2"_s);
    setChallenge(u"challenges/c-challenged"_s, u"u2"_s, u"u1"_s);
    setChallenge(u"challenges/d-others"_s, u"u2"_s, u"u3"_s);
    backend.setDocument(u"challenges/e-no-status"_s, with(kRequired, {{u"opponentUid"_s, u"u1"_s}}, {u"status"_s}));
    setChallenge(u"soloChallenges/b-created"_s, u"u1"_s);
    setChallenge(u"soloChallenges/s-solo"_s, u"u1"_s);
    signIn(u"u1"_s);

    mirror().start(u"u1"_s);
    EXPECT_EQ(mirror().challenges(), std::nullopt) << "nothing until a snapshot arrives";
    ASSERT_TRUE(waitFor([&] { return ids().size() == 4; }));
    EXPECT_EQ(ids(), (QStringList {u"a-both"_s, u"b-created"_s, u"c-challenged"_s, u"s-solo"_s}));
    EXPECT_EQ(mirror().challenges()->at(3).kind, MacChallenge::Kind::solo);

    // A failed listener keeps its list while the others go on.
    backend.scriptAlways(u"runQuery:soloChallenges"_s, Answer::raw(403, R"({"error":{"code":403}})"));
    backend.patchDocument(u"challenges/b-created"_s, {{u"status"_s, u"completed"_s}});
    advance(queryInterval);
    ASSERT_TRUE(waitFor([&] { return mirror().challenges()->at(1).status == u"completed"_s; }));
    EXPECT_EQ(ids(), (QStringList {u"a-both"_s, u"b-created"_s, u"c-challenged"_s, u"s-solo"_s}));

    mirror().stop();
    EXPECT_EQ(mirror().challenges(), std::nullopt);

    // A user without challenges gets an empty list, not none.
    signIn(u"u9"_s);
    mirror().start(u"u9"_s);
    ASSERT_TRUE(waitFor([&] { return mirror().challenges().has_value(); }));
    EXPECT_TRUE(mirror().challenges()->isEmpty());
}

TEST_F(ChallengesMirrorTest, NothingPublishedAfterStop)
{
    setChallenge(u"challenges/c1"_s, u"u1"_s, u"u2"_s);
    signIn(u"u1"_s);
    mirror().start(u"u1"_s);
    ASSERT_TRUE(waitFor([&] { return ids() == QStringList {u"c1"_s}; }));
    ASSERT_TRUE(waitForQuiet());

    // The changed list arrives and is queued for publication, but that turn has not come yet.
    backend.patchDocument(u"challenges/c1"_s, {{u"status"_s, u"completed"_s}});
    const int asked = backend.requestCount(u"runQuery"_s);
    advance(queryInterval);
    ASSERT_TRUE(networkOnlyUntil([&] {
        return backend.requestCount(u"runQuery"_s) == asked + 3 && CloudApp::shared()->http()->activeRequests() == 0;
    }));
    EXPECT_EQ(mirror().challenges()->first().status, u"active"_s);

    mirror().stop();
    scheduler().runPending();
    settle();
    EXPECT_EQ(mirror().challenges(), std::nullopt);
}

TEST_F(ChallengesMirrorTest, MirrorsFollowTheAccountLink)
{
    setChallenge(u"challenges/c1"_s, u"u1"_s, u"u2"_s);
    backend.setDocument(u"users/u1/friendRequests/r1"_s, {{u"status"_s, u"pending"_s}});
    link(u"u1"_s);
    MacFriendsMirror &friends = *MacFriendsMirror::shared();
    ASSERT_TRUE(waitFor([&] { return ids() == QStringList {u"c1"_s} && friends.friends().has_value(); }));
    ASSERT_TRUE(waitFor([&] { return friends.incomingRequestCount() == 1; }));

    account().unlink();
    ASSERT_TRUE(waitFor([&] { return !account().linkedUid().has_value(); }));
    EXPECT_EQ(mirror().challenges(), std::nullopt);
    EXPECT_EQ(friends.friends(), std::nullopt);
    EXPECT_EQ(friends.incomingRequestCount(), 0);
}

TEST_F(ChallengesMirrorTest, TheSocialFixtureFillsEveryMirror)
{
    // What the development backend serves for the social pages, read as the app reads it.
    SocialFixture::seed(backend, u"u1"_s, clock().now());
    link(u"u1"_s);
    MacFriendsMirror &friends = *MacFriendsMirror::shared();
    ASSERT_TRUE(waitFor(
        [&] { return ids().size() == 7 && friends.friends().has_value() && friends.incomingRequestCount() == 2; }));

    EXPECT_EQ(ids(),
              (QStringList {u"ch-app"_s, u"ch-tokens"_s, u"ch-forfeit"_s, u"ch-scroll"_s, u"solo-app"_s,
                            u"solo-scroll"_s, u"solo-tokens"_s}))
        << "the challenge without a status is left out";
    const QList<MacChallenge> &challenges = *mirror().challenges();
    EXPECT_EQ(challenges.at(3).outcome(u"u1"_s), Outcome::won);
    EXPECT_EQ(challenges.at(3).resultLine(true, u"u1"_s), u"≈ 30–45 min"_s);
    EXPECT_EQ(challenges.at(4).outcome(u"u1"_s), Outcome::lost);

    QStringList labels;
    for (const MacFriendProfile &profile : *friends.friends())
        labels.append(profile.label());
    EXPECT_EQ(labels, (QStringList {u"mia park"_s, u"leo"_s, u"@noor"_s, u"sam okafor"_s}))
        << "the blocked friend and the one whose document is gone are left out";

    MacRemoteAvatarCache &photos = *MacRemoteAvatarCache::shared();
    const std::optional<QString> photo = friends.friends()->first().photoURL;
    photos.image(photo);
    ASSERT_TRUE(waitFor([&] { return !photos.image(photo).isNull(); }));
    EXPECT_EQ(photos.image(photo).size(), QSize(96, 96));
}

} // namespace
