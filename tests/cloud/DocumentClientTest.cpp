#include "cloud/DocumentClient.h"
#include "CloudTestFixture.h"
#include "cloud/DocumentValue.h"

using namespace Qt::StringLiterals;

namespace {

using Answer = TestBackend::Answer;

class DocumentClientTest : public CloudTest
{
protected:
    void SetUp() override
    {
        CloudTest::SetUp();
        backend.setDocument(u"users/u1"_s,
                            {{u"progressTokenBalance"_s, 500}, {u"friendIds"_s, QStringList {u"u2"_s, u"u9"_s}}});
        backend.setDocument(u"users/u2"_s, {{u"progressProfileNickname"_s, u"two"_s}});
        backend.setDocument(u"users/u3"_s, {{u"progressProfileNickname"_s, u"stranger"_s}});
        backend.setDocument(u"users/u1/macDevices/D-1"_s, {{u"deviceName"_s, u"Desk"_s}});
        backend.setDocument(u"users/u3/macDevices/D-3"_s, {{u"deviceName"_s, u"Other"_s}});
        backend.setDocument(u"challenges/c1"_s, {{u"creatorUid"_s, u"u1"_s}, {u"opponentUid"_s, u"u2"_s}});
        backend.setDocument(u"challenges/c2"_s, {{u"creatorUid"_s, u"u2"_s}, {u"opponentUid"_s, u"u1"_s}});
        backend.setDocument(u"challenges/c3"_s, {{u"creatorUid"_s, u"u2"_s}, {u"opponentUid"_s, u"u3"_s}});
        backend.setDocument(u"config/feedback"_s, {{u"pollItems"_s, QVariantList()}});
    }

    DocumentClient *documents() { return DocumentClient::shared(); }

    CloudResult<DocumentSnapshot> get(const DocumentPath &path)
    {
        std::optional<CloudResult<DocumentSnapshot>> result;
        documents()->getDocument(path, &context, [&result](const CloudResult<DocumentSnapshot> &r) { result = r; });
        return await(result);
    }

    CloudResult<QuerySnapshot> query(const DocumentQuery &query)
    {
        std::optional<CloudResult<QuerySnapshot>> result;
        documents()->runQuery(query, &context, [&result](const CloudResult<QuerySnapshot> &r) { result = r; });
        return await(result);
    }

    static QStringList ids(const QList<DocumentSnapshot> &snapshots)
    {
        QStringList list;
        for (const DocumentSnapshot &snapshot : snapshots)
            list.append(snapshot.exists ? snapshot.id() : u"-"_s + snapshot.id());
        return list;
    }
};

TEST_F(DocumentClientTest, ReadsWhatTheRulesAllowAndSaysWhatIsMissing)
{
    signIn(u"u1"_s);
    struct Case
    {
        const char *name;
        DocumentPath path;
        bool exists;
        int refusal;
    };
    const Case cases[] = {
        {"the user's own document", {u"users"_s, u"u1"_s}, true, 0},
        {"a friend's document", {u"users"_s, u"u2"_s}, true, 0},
        {"a friend whose document is gone", {u"users"_s, u"u9"_s}, false, 0},
        {"a stranger's document", {u"users"_s, u"u3"_s}, false, CloudError::permissionDenied},
        {"a missing document of the user's own", {u"users"_s, u"u1"_s, u"macDevices"_s, u"none"_s}, false, 0},
        {"a challenge the user takes part in", {u"challenges"_s, u"c2"_s}, true, 0},
        {"a challenge of others", {u"challenges"_s, u"c3"_s}, false, CloudError::permissionDenied},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = get(c.path);
        if (c.refusal) {
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.error().kind(), CloudError::Kind::document);
            EXPECT_EQ(result.error().code(), c.refusal);
        } else {
            ASSERT_TRUE(result.ok()) << result.error().description().toStdString();
            EXPECT_EQ(result.value().exists, c.exists);
            EXPECT_EQ(result.value().path, c.path);
        }
    }
    const auto own = get({u"users"_s, u"u1"_s}).value();
    EXPECT_EQ(DocumentValue::integer(own.value(u"progressTokenBalance"_s)), 500);
    EXPECT_EQ(DocumentValue::textList(own.value(u"friendIds"_s)), QStringList({u"u2"_s, u"u9"_s}));
    EXPECT_TRUE(own.updateTime.isValid());
}

TEST_F(DocumentClientTest, SignedOutReadsAreAnonymous)
{
    EXPECT_EQ(get({u"users"_s, u"u1"_s}).error().code(), CloudError::permissionDenied);
    EXPECT_FALSE(backend.requests().constLast().hasHeader("authorization"));

    std::optional<CloudResult<QByteArray>> roadmap;
    documents()->getPublicDocument({u"config"_s, u"feedback"_s}, &context,
                                   [&roadmap](const CloudResult<QByteArray> &r) { roadmap = r; });
    ASSERT_TRUE(await(roadmap).ok());
    EXPECT_TRUE(roadmap->value().contains("\"pollItems\""));
    EXPECT_FALSE(backend.requests().constLast().hasHeader("authorization"));
    EXPECT_FALSE(backend.requests().constLast().query.contains("key="));

    roadmap.reset();
    backend.removeDocument(u"config/feedback"_s);
    documents()->getPublicDocument({u"config"_s, u"feedback"_s}, &context,
                                   [&roadmap](const CloudResult<QByteArray> &r) { roadmap = r; });
    EXPECT_EQ(await(roadmap).error().kind(), CloudError::Kind::badServerResponse);
    EXPECT_EQ(roadmap->error().httpStatus(), 404);
}

TEST_F(DocumentClientTest, QueriesFilterByEquality)
{
    signIn(u"u1"_s);
    const DocumentPath challenges {u"challenges"_s};
    EXPECT_EQ(ids(query(DocumentQuery(challenges).whereEqualTo(u"creatorUid"_s, u"u1"_s)).value().documents),
              QStringList {u"c1"_s});
    EXPECT_EQ(ids(query(DocumentQuery(challenges).whereEqualTo(u"opponentUid"_s, u"u1"_s)).value().documents),
              QStringList {u"c2"_s});
    EXPECT_EQ(query(DocumentQuery(challenges).whereEqualTo(u"creatorUid"_s, u"u2"_s)).error().code(),
              CloudError::permissionDenied);

    backend.setDocument(u"users/u1/friendRequests/r1"_s, {{u"status"_s, u"pending"_s}});
    backend.setDocument(u"users/u1/friendRequests/r2"_s, {{u"status"_s, u"accepted"_s}});
    backend.setDocument(u"users/u1/friendRequests/r3"_s, {{u"status"_s, u"pending"_s}, {u"n"_s, 2}});
    const auto pending = query(
        DocumentQuery(DocumentPath {u"users"_s, u"u1"_s, u"friendRequests"_s}).whereEqualTo(u"status"_s, u"pending"_s));
    EXPECT_EQ(ids(pending.value().documents), QStringList({u"r1"_s, u"r3"_s}));
    const auto both = query(DocumentQuery(DocumentPath {u"users"_s, u"u1"_s, u"friendRequests"_s})
                                .whereEqualTo(u"status"_s, u"pending"_s)
                                .whereEqualTo(u"n"_s, 2));
    EXPECT_EQ(ids(both.value().documents), QStringList {u"r3"_s});
}

TEST_F(DocumentClientTest, SeveralDocumentsComeInTheOrderAsked)
{
    signIn(u"u1"_s);
    const auto read = [this](const QList<DocumentPath> &paths) {
        std::optional<CloudResult<QList<DocumentSnapshot>>> result;
        documents()->getDocuments(paths, &context, [&result](const auto &r) { result = r; });
        return await(result);
    };
    EXPECT_EQ(ids(read({{u"users"_s, u"u9"_s}, {u"users"_s, u"u2"_s}, {u"users"_s, u"u1"_s}}).value()),
              QStringList({u"-u9"_s, u"u2"_s, u"u1"_s}));
    EXPECT_EQ(backend.requestCount(u"batchGet"_s), 1);

    // One document the rules keep from this user refuses the batch; the others still come.
    EXPECT_EQ(ids(read({{u"users"_s, u"u2"_s}, {u"users"_s, u"u3"_s}}).value()), QStringList({u"u2"_s, u"-u3"_s}));
}

TEST_F(DocumentClientTest, AStalledReadOfSeveralDocumentsEndsAtItsOwnTimeOut)
{
    signIn(u"u1"_s);
    // The batch refused, the documents are read one by one; the last of them never answers.
    backend.scriptOnce(u"batchGet"_s, Answer::json(403, {}));
    backend.scriptOnce(u"get:users/u9"_s, Answer::hanging());
    std::optional<CloudResult<QList<DocumentSnapshot>>> result;
    documents()->getDocuments({{u"users"_s, u"u2"_s}, {u"users"_s, u"u1"_s}, {u"users"_s, u"u9"_s}}, &context,
                              [&result](const auto &r) { result = r; });
    ASSERT_TRUE(waitFor([&] { return backend.requestCount(u"get"_s) == 3; }));
    // The two that answer finish first.
    ASSERT_TRUE(waitFor([] { return CloudApp::shared()->http()->activeRequests() == 1; }))
        << "the two answered reads still on the wire";
    EXPECT_FALSE(result.has_value());

    advance(std::chrono::seconds(16));
    ASSERT_TRUE(waitFor([&] { return result.has_value(); })) << "the stalled read never timed out";
    ASSERT_FALSE(result->ok());
    EXPECT_EQ(result->error().kind(), CloudError::Kind::timedOut);
}

TEST_F(DocumentClientTest, DeletesOnlyTheUsersOwnDevice)
{
    signIn(u"u1"_s);
    const auto remove = [this](const DocumentPath &path) {
        std::optional<CloudResult<CloudDone>> result;
        documents()->deleteDocument(path, &context, [&result](const CloudResult<CloudDone> &r) { result = r; });
        return await(result);
    };
    EXPECT_TRUE(remove({u"users"_s, u"u1"_s, u"macDevices"_s, u"D-1"_s}).ok());
    EXPECT_FALSE(backend.document(u"users/u1/macDevices/D-1"_s).has_value());
    EXPECT_EQ(remove({u"users"_s, u"u3"_s, u"macDevices"_s, u"D-3"_s}).error().code(), CloudError::permissionDenied);
    EXPECT_TRUE(backend.document(u"users/u3/macDevices/D-3"_s).has_value());
}

TEST_F(DocumentClientTest, RefusedTokenIsRenewedAndTriedOnce)
{
    signIn(u"u1"_s);
    backend.invalidateIdTokens();
    backend.clearLog();
    EXPECT_TRUE(get({u"users"_s, u"u1"_s}).ok());
    EXPECT_EQ(backend.requestCount(u"get"_s), 2);
    EXPECT_EQ(backend.requestCount(u"refresh"_s), 1);

    backend.clearLog();
    backend.scriptAlways(u"get"_s, Answer::raw(401, R"({"error":{"code":401,"status":"UNAUTHENTICATED"}})"));
    EXPECT_EQ(get({u"users"_s, u"u1"_s}).error().code(), CloudError::unauthenticated);
    EXPECT_EQ(backend.requestCount(u"get"_s), 2);
}

TEST_F(DocumentClientTest, PathsThatWouldLeaveTheirPlaceAreNeverSent)
{
    signIn(u"u1"_s);
    backend.clearLog();
    EXPECT_EQ(get({u"users"_s, u"u1/macDevices"_s}).error().kind(), CloudError::Kind::badURL);
    EXPECT_EQ(get({u"users"_s, u".."_s}).error().kind(), CloudError::Kind::badURL);
    EXPECT_EQ(backend.requestCount(), 0);
    // An id with characters of an address stays one segment.
    backend.setDocument(u"users/u1/macDevices/a?b#c"_s, {{u"deviceName"_s, u"Odd"_s}});
    EXPECT_TRUE(get({u"users"_s, u"u1"_s, u"macDevices"_s, u"a?b#c"_s}).value().exists);
}

} // namespace
