#include <QSignalSpy>

#include "AccountTestFixture.h"
#include "TamsoMac/Core/MacRemoteAvatarCache.h"
#include "cloud/RemoteImage.h"

using namespace Qt::StringLiterals;

namespace {

class RemoteAvatarCacheTest : public AccountTest
{
protected:
    MacRemoteAvatarCache &cache() { return *MacRemoteAvatarCache::shared(); }
    int downloads() const { return backend.requestCount(u"file"_s); }
};

TEST_F(RemoteAvatarCacheTest, OneDownloadPerAddressThenFromMemory)
{
    signIn(u"u1"_s);
    backend.setFile(u"mia.png"_s, png(Qt::red));
    const QString address = backend.fileUrl(u"mia.png"_s);
    QSignalSpy changed(&cache(), &MacRemoteAvatarCache::changed);

    for (const std::optional<QString> &nothing : {std::optional<QString>(), std::optional<QString>(u""_s)})
        EXPECT_TRUE(cache().image(nothing).isNull());
    EXPECT_TRUE(cache().image(u"not an address at all"_s).isNull());
    // Screens ask on every draw; the download starts once.
    for (int draw = 0; draw < 5; ++draw)
        EXPECT_TRUE(cache().image(address).isNull());
    ASSERT_TRUE(waitFor([&] { return changed.count() == 1; }));
    EXPECT_EQ(cache().image(address).pixelColor(0, 0), QColor(Qt::red));
    settle();
    EXPECT_EQ(downloads(), 1);
    EXPECT_FALSE(backend.requests(u"file"_s).first().hasHeader("authorization")) << "no credentials go along";
}

TEST_F(RemoteAvatarCacheTest, AFailedAddressIsTriedAgainLater)
{
    backend.setFile(u"photo.png"_s, "<html>not found</html>");
    const QString address = backend.fileUrl(u"photo.png"_s);
    EXPECT_TRUE(cache().image(address).isNull());
    ASSERT_TRUE(waitFor([&] { return downloads() == 1 && CloudApp::shared()->http()->activeRequests() == 0; }));

    // Redraws right after the failure do not ask the server again; a later one does.
    backend.setFile(u"photo.png"_s, png(Qt::green));
    EXPECT_TRUE(cache().image(address).isNull());
    advance(MacRemoteAvatarCache::kRetryDelay - std::chrono::seconds(1));
    EXPECT_TRUE(cache().image(address).isNull());
    settle();
    EXPECT_EQ(downloads(), 1);
    advance(std::chrono::seconds(1));
    cache().image(address);
    ASSERT_TRUE(waitFor([&] { return !cache().image(address).isNull(); }));
    EXPECT_EQ(downloads(), 2);
}

TEST_F(RemoteAvatarCacheTest, KeepsTheMostRecentlyShownPictures)
{
    backend.setFile(u"p.png"_s, png(Qt::blue, QSize(2, 2)));
    // The same file under as many addresses as the cache holds, plus one.
    const auto address = [&](int i) { return backend.fileUrl(u"p.png"_s) + u"?v="_s + QString::number(i); };
    for (int i = 0; i < MacRemoteAvatarCache::kCapacity; ++i)
        cache().image(address(i));
    // Downloads finish in any order; showing every picture in turn once all have arrived makes the
    // first the least recently shown, whatever that order was.
    const auto allShown = [&] {
        for (int i = 0; i < MacRemoteAvatarCache::kCapacity; ++i) {
            if (cache().image(address(i)).isNull())
                return false;
        }
        return true;
    };
    ASSERT_TRUE(waitFor(allShown, std::chrono::seconds(20)));
    EXPECT_EQ(downloads(), MacRemoteAvatarCache::kCapacity);

    // The first is shown again, so the second is now the least recent one and leaves for a new one.
    EXPECT_FALSE(cache().image(address(0)).isNull());
    cache().image(address(MacRemoteAvatarCache::kCapacity));
    ASSERT_TRUE(waitFor([&] { return !cache().image(address(MacRemoteAvatarCache::kCapacity)).isNull(); }));
    EXPECT_FALSE(cache().image(address(0)).isNull());
    EXPECT_TRUE(cache().image(address(1)).isNull()) << "evicted, and downloaded again on request";
    ASSERT_TRUE(waitFor([&] { return downloads() == MacRemoteAvatarCache::kCapacity + 2; }));
}

TEST_F(RemoteAvatarCacheTest, APhotoShowsThroughUpToThreeRedirects)
{
    using Answer = TestBackend::Answer;
    backend.setFile(u"photo.png"_s, png(Qt::magenta));
    // hop1 → hop2 → hop3 → photo.png: three redirects, of the kinds servers use.
    backend.scriptAlways(u"file:hop1"_s, Answer::redirect(301, backend.fileUrl(u"hop2"_s)));
    backend.scriptAlways(u"file:hop2"_s, Answer::redirect(307, u"/files/hop3"_s));
    backend.scriptAlways(u"file:hop3"_s, Answer::redirect(302, backend.fileUrl(u"photo.png"_s)));
    const QString address = backend.fileUrl(u"hop1"_s);
    EXPECT_TRUE(cache().image(address).isNull());
    ASSERT_TRUE(waitFor([&] { return !cache().image(address).isNull(); }));
    EXPECT_EQ(cache().image(address).pixelColor(0, 0), QColor(Qt::magenta));
    EXPECT_EQ(downloads(), 4);
    for (const TestBackend::LoggedRequest &request : backend.requests(u"file"_s))
        EXPECT_FALSE(request.hasHeader("authorization")) << "no credentials go along";

    struct Case
    {
        const char *name;
        QString first;
        CloudError::Kind error;
        // Requests the server sees.
        int requests;
    };
    backend.scriptAlways(u"file:hop0"_s, Answer::redirect(308, backend.fileUrl(u"hop1"_s)));
    backend.scriptAlways(u"file:to-http"_s, Answer::redirect(302, u"http://photos.example.org/photo.png"_s));
    backend.scriptAlways(u"file:to-file"_s, Answer::redirect(302, u"file:///etc/passwd"_s));
    backend.scriptAlways(u"file:no-location"_s, Answer::raw(302, {}));
    const Case cases[] = {
        {"a fourth redirect is refused, not followed", backend.fileUrl(u"hop0"_s), CloudError::Kind::badServerResponse,
         4},
        {"a redirect to plain http is refused", backend.fileUrl(u"to-http"_s), CloudError::Kind::insecureURL, 1},
        {"a redirect to a local file is refused", backend.fileUrl(u"to-file"_s), CloudError::Kind::insecureURL, 1},
        {"a redirect that names no address fails", backend.fileUrl(u"no-location"_s),
         CloudError::Kind::badServerResponse, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearLog();
        std::optional<CloudResult<RemoteImage::Download>> result;
        RemoteImage::fetch(QUrl(c.first), &context, [&](CloudResult<RemoteImage::Download> r) { result = r; });
        ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
        ASSERT_FALSE(result->ok());
        EXPECT_EQ(result->error().kind(), c.error);
        settle();
        EXPECT_EQ(downloads(), c.requests);
    }

    // Only https leaves this machine after a redirect; plain http only ever goes to this machine's own
    // test server, and then only when the first address was plain http to it as well.
    struct Rule
    {
        const char *name;
        const char *from;
        const char *to;
        bool follows;
    };
    const Rule rules[] = {
        {"https to https", "https://a.example/p", "https://b.example/p", true},
        {"https to http", "https://a.example/p", "http://b.example/p", false},
        {"https to http on this machine", "https://a.example/p", "http://127.0.0.1:8080/p", false},
        {"local http to local http", "http://127.0.0.1:8080/p", "http://127.0.0.1:8080/q", true},
        {"local http to remote http", "http://127.0.0.1:8080/p", "http://b.example/p", false},
        {"https to another scheme", "https://a.example/p", "ftp://b.example/p", false},
    };
    for (const Rule &rule : rules) {
        SCOPED_TRACE(rule.name);
        EXPECT_EQ(
            RemoteImage::mayFollowRedirect(QUrl(QString::fromLatin1(rule.from)), QUrl(QString::fromLatin1(rule.to))),
            rule.follows);
    }
}

TEST_F(RemoteAvatarCacheTest, LargePicturesAreBoundByTheirBytes)
{
    // A large photo decodes to megabytes: as many as the budget holds are kept, and one more pushes
    // out the least recently shown.
    QImage big(1024, 1024, QImage::Format_ARGB32);
    big.fill(Qt::red);
    const int fit = int(MacRemoteAvatarCache::kBudgetBytes / big.sizeInBytes());
    ASSERT_LT(fit, MacRemoteAvatarCache::kCapacity);
    const auto address = [&](int i) { return backend.fileUrl(u"none.png"_s) + u"?v="_s + QString::number(i); };
    for (int i = 0; i <= fit; ++i)
        cache().insertForTesting(address(i), big);
    for (int i = 1; i <= fit; ++i)
        EXPECT_FALSE(cache().image(address(i)).isNull()) << i;
    EXPECT_TRUE(cache().image(address(0)).isNull()) << "the least recently shown left";
    settle();
}

} // namespace
