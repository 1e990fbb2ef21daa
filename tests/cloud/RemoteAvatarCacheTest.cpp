#include <QSignalSpy>

#include "AccountTestFixture.h"
#include "TamsoMac/Core/MacRemoteAvatarCache.h"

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
