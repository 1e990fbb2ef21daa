#include <vector>

#include "CloudTestFixture.h"
#include "cloud/DocumentClient.h"
#include "cloud/DocumentValue.h"

using namespace Qt::StringLiterals;

namespace {

using Answer = TestBackend::Answer;
using std::chrono::seconds;

// Every event of one listener, in order.
template<typename Snapshot> struct Events
{
    std::vector<CloudResult<Snapshot>> all;

    std::function<void(const CloudResult<Snapshot> &)> recorder()
    {
        return [this](const CloudResult<Snapshot> &event) { all.push_back(event); };
    }
    int size() const { return static_cast<int>(all.size()); }
    const CloudResult<Snapshot> &last() const { return all.back(); }
};

class DocumentListenerTest : public CloudTest
{
protected:
    void SetUp() override
    {
        CloudTest::SetUp();
        backend.setDocument(u"users/u1"_s, {{u"progressTokenBalance"_s, 500}});
        signIn(u"u1"_s);
        backend.clearLog();
    }

    ListenerRegistration listen(const DocumentPath &path, Events<DocumentSnapshot> &events)
    {
        return DocumentClient::shared()->addDocumentListener(path, &context, events.recorder());
    }

    // Moves virtual time on and lets every request it started come back and be handled.
    void pass(std::chrono::milliseconds time)
    {
        advance(time);
        EXPECT_TRUE(waitForQuiet());
    }

    static qint64 balanceOf(const CloudResult<DocumentSnapshot> &event)
    {
        return DocumentValue::integer(event.value().value(u"progressTokenBalance"_s)).value_or(-1);
    }

    const DocumentPath user {u"users"_s, u"u1"_s};
    const seconds interval {5};
};

TEST_F(DocumentListenerTest, FirstSnapshotAtOnceThenOneEventPerChange)
{
    Events<DocumentSnapshot> events;
    listen(user, events);
    ASSERT_TRUE(waitFor([&] { return events.size() == 1; })) << "the first snapshot needs no time to pass";
    EXPECT_EQ(balanceOf(events.last()), 500);

    pass(interval);
    EXPECT_EQ(backend.requestCount(u"get"_s), 2);
    EXPECT_EQ(events.size(), 1) << "an unchanged document is no event";

    backend.patchDocument(u"users/u1"_s, {{u"progressTokenBalance"_s, 300}});
    pass(interval);
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(balanceOf(events.last()), 300);
    pass(interval);
    pass(interval);
    EXPECT_EQ(events.size(), 2);
}

TEST_F(DocumentListenerTest, MissingDocumentIsASnapshotThatDoesNotExist)
{
    Events<DocumentSnapshot> events;
    listen({u"users"_s, u"u1"_s, u"macDevices"_s, u"D-1"_s}, events);
    ASSERT_TRUE(waitFor([&] { return events.size() == 1; }));
    ASSERT_TRUE(events.last().ok());
    EXPECT_FALSE(events.last().value().exists);

    backend.setDocument(u"users/u1/macDevices/D-1"_s, {{u"deviceName"_s, u"Desk"_s}});
    pass(interval);
    ASSERT_EQ(events.size(), 2);
    EXPECT_TRUE(events.last().value().exists);
    backend.removeDocument(u"users/u1/macDevices/D-1"_s);
    pass(interval);
    ASSERT_EQ(events.size(), 3);
    EXPECT_FALSE(events.last().value().exists);
}

TEST_F(DocumentListenerTest, RefusedReadIsOneErrorAndThenSilence)
{
    Events<DocumentSnapshot> events;
    listen({u"users"_s, u"u3"_s}, events);
    ASSERT_TRUE(waitFor([&] { return events.size() == 1; }));
    ASSERT_FALSE(events.last().ok());
    EXPECT_EQ(events.last().error().code(), CloudError::permissionDenied);
    for (int i = 0; i < 4; ++i)
        pass(interval * 2);
    EXPECT_EQ(events.size(), 1);
    EXPECT_EQ(backend.requestCount(u"get"_s), 1) << "a refused listener stops polling";
}

TEST_F(DocumentListenerTest, ExpiredTokenIsRenewedBeforeUnauthenticatedIsDelivered)
{
    Events<DocumentSnapshot> events;
    listen(user, events);
    ASSERT_TRUE(waitFor([&] { return events.size() == 1; }));

    backend.invalidateIdTokens();
    pass(interval);
    EXPECT_EQ(backend.requestCount(u"refresh"_s), 1);
    EXPECT_EQ(events.size(), 1) << "a renewed token is no event";

    backend.clearLog();
    backend.scriptAlways(u"get"_s, Answer::raw(401, R"({"error":{"code":401,"status":"UNAUTHENTICATED"}})"));
    pass(interval);
    ASSERT_TRUE(waitFor([&] { return events.size() == 2; }));
    EXPECT_EQ(events.last().error().code(), CloudError::unauthenticated);
    EXPECT_EQ(backend.requestCount(u"get"_s), 2);
    pass(interval * 3);
    EXPECT_EQ(events.size(), 2);
}

TEST_F(DocumentListenerTest, OutageDeliversNothingAndRecovers)
{
    Events<DocumentSnapshot> events;
    listen(user, events);
    ASSERT_TRUE(waitFor([&] { return events.size() == 1; }));

    // A busy server, then no server at all: no event, and tries spaced ever wider.
    backend.scriptAlways(u"get"_s, Answer::raw(503, "unavailable"));
    pass(interval);
    EXPECT_EQ(backend.requestCount(u"get"_s), 2);
    pass(seconds(1));
    EXPECT_EQ(backend.requestCount(u"get"_s), 3);
    pass(seconds(1));
    EXPECT_EQ(backend.requestCount(u"get"_s), 3) << "the second retry waits twice as long";
    pass(seconds(1));
    EXPECT_EQ(backend.requestCount(u"get"_s), 4);
    backend.scriptAlways(u"get"_s, Answer::raw(429, "slow down"));
    pass(seconds(4));
    EXPECT_EQ(backend.requestCount(u"get"_s), 5);
    backend.clearScripts();
    backend.stop();
    for (int i = 0; i < 4; ++i) {
        advance(seconds(8));
        settle(std::chrono::milliseconds(30));
    }
    EXPECT_EQ(events.size(), 1);

    backend.patchDocument(u"users/u1"_s, {{u"progressTokenBalance"_s, 250}});
    ASSERT_TRUE(backend.start());
    pass(seconds(8));
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(balanceOf(events.last()), 250);
    const int afterRecovery = backend.requestCount(u"get"_s);
    pass(interval);
    EXPECT_EQ(backend.requestCount(u"get"_s), afterRecovery + 1) << "back to the usual interval";
}

TEST_F(DocumentListenerTest, RemovedListenerHearsNothingMore)
{
    Events<DocumentSnapshot> removed;
    Events<DocumentSnapshot> kept;
    ListenerRegistration registration = listen(user, removed);
    listen(user, kept);
    ASSERT_TRUE(waitFor([&] { return removed.size() == 1 && kept.size() == 1; }));

    // A reply on its way when the listener goes must not reach it.
    backend.patchDocument(u"users/u1"_s, {{u"progressTokenBalance"_s, 100}});
    backend.scriptOnce(u"get"_s, Answer::held());
    registration.pollNow();
    ASSERT_TRUE(waitFor([&] { return backend.heldCount() == 1; }));
    registration.remove();
    EXPECT_FALSE(registration.isActive());
    backend.releaseHeld();
    ASSERT_TRUE(waitFor([&] { return kept.size() == 2; }));
    pass(interval);
    EXPECT_EQ(removed.size(), 1);

    // With its last listener gone the poller stops; an in-flight reply is dropped unseen.
    Events<DocumentSnapshot> last;
    const QString device = u"get:users/u1/macDevices/x"_s;
    backend.scriptOnce(device, Answer::held());
    {
        QObject owner;
        DocumentClient::shared()->addDocumentListener({u"users"_s, u"u1"_s, u"macDevices"_s, u"x"_s}, &owner,
                                                      last.recorder());
        ASSERT_TRUE(waitFor([&] { return backend.heldCount() == 1; }));
    }
    backend.releaseHeld();
    pass(interval * 3);
    EXPECT_EQ(last.size(), 0);
    EXPECT_EQ(backend.requestCount(device), 1);

    // A listener that comes right after the last one left starts afresh.
    const DocumentPath other {u"users"_s, u"u1"_s, u"macDevices"_s, u"z"_s};
    Events<DocumentSnapshot> again;
    ListenerRegistration leaving = listen(other, again);
    leaving.remove();
    listen(other, again);
    ASSERT_TRUE(waitFor([&] { return again.size() == 1; }));
    backend.setDocument(u"users/u1/macDevices/z"_s, {{u"deviceName"_s, u"Z"_s}});
    pass(interval);
    EXPECT_EQ(again.size(), 2);
}

TEST_F(DocumentListenerTest, ListenersOfOneDocumentShareOnePoller)
{
    Events<DocumentSnapshot> first;
    listen(user, first);
    ASSERT_TRUE(waitFor([&] { return first.size() == 1; }));
    Events<DocumentSnapshot> second;
    listen(user, second);
    ASSERT_TRUE(waitFor([&] { return second.size() == 1; })) << "a late listener gets the snapshot in hand";
    EXPECT_EQ(backend.requestCount(u"get"_s), 1);

    // One read on the wire at a time, however often a poll is asked for.
    backend.scriptOnce(u"get"_s, Answer::held());
    ListenerRegistration handle = listen(user, first);
    handle.pollNow();
    handle.pollNow();
    advance(interval * 2);
    settle();
    EXPECT_EQ(backend.heldCount(), 1);
    EXPECT_EQ(backend.requestCount(u"get"_s), 2);
    backend.releaseHeld();
    ASSERT_TRUE(waitFor([&] { return backend.requestCount(u"get"_s) == 3; })) << "the asked-for poll follows";
}

TEST_F(DocumentListenerTest, QueryListenerHearsChangesOfItsResult)
{
    backend.setDocument(u"challenges/c1"_s, {{u"creatorUid"_s, u"u1"_s}, {u"stake"_s, 10}});
    Events<QuerySnapshot> events;
    DocumentClient::shared()->addQueryListener(
        DocumentQuery(DocumentPath {u"challenges"_s}).whereEqualTo(u"creatorUid"_s, u"u1"_s), &context,
        events.recorder());
    ASSERT_TRUE(waitFor([&] { return events.size() == 1; }));
    EXPECT_EQ(events.last().value().documents.size(), 1);

    backend.setDocument(u"challenges/c9"_s, {{u"creatorUid"_s, u"u2"_s}});
    pass(seconds(10));
    EXPECT_EQ(events.size(), 1) << "a document outside the result is no event";

    backend.setDocument(u"challenges/c2"_s, {{u"creatorUid"_s, u"u1"_s}});
    pass(seconds(10));
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events.last().value().documents.size(), 2);

    backend.patchDocument(u"challenges/c1"_s, {{u"stake"_s, 20}});
    pass(seconds(10));
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(DocumentValue::integer(events.last().value().documents.first().value(u"stake"_s)), 20);
}

} // namespace
