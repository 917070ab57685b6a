/*
 * Runs the image loader against a local HTTP server and a temporary cache directory, then tests
 * the disk cache alone. A load is answered from memory, from the bytes on disk or by a request,
 * and the tests tell these apart by the server's request log, the synchronous cached() lookup and
 * the number of files on disk. Entries are kept per account, and the limits on the memory cache
 * are shared by the whole process.
 */
#include "platform/http/http_client.h"
#include "platform/ui/image_cache_limits.h"
#include "platform/ui/image_disk_cache.h"
#include "platform/ui/network_image_loader.h"
#include "stub_http_server.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"
#include "tests/support/png_bytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::platform {
namespace {

using namespace std::chrono_literals;
using testing::awaitTask;
using testing::pngBytes;
using testing::StubRequest;
using testing::StubResponse;

class NetworkImageLoaderTest : public ::testing::Test {
protected:
    // The limits are applied without an object, so they would carry over into later tests if
    // TearDown did not put the default ones back.
    void SetUp() override { ImageCacheLimits::apply({.maxEntries = 150, .maxBytes = 83'886'080}); }
    void TearDown() override { ImageCacheLimits::apply({}); }

    QUrl url(const char* path) const { return server_.url().resolved(QUrl(QString::fromLatin1(path))); }
    int requestsFor(const char* path) const
    {
        int count = 0;
        for (const StubRequest& request : server_.requests())
            count += request.target == path;
        return count;
    }
    QImage load(const char* path, int target, http::HttpHeaders headers = {})
    {
        return awaitTask(loader_.load({url(path), target}, std::move(headers)));
    }
    QImage loadAs(const char* account, const char* path)
    {
        return awaitTask(loader_.load({url(path), 40, QString::fromLatin1(account)}, {}));
    }
    qsizetype diskFiles() const { return QDir(cacheDir_.path()).entryList(QDir::Files).size(); }

    // The server's handler reads status_ and body_ at each request, whatever the path, so a test
    // changes the next answer by assigning to them.
    int status_ = 200;
    QByteArray body_ = pngBytes({300, 150}, Qt::blue);
    testing::StubHttpServer server_{[this](const StubRequest&) -> std::optional<StubResponse> {
        return StubResponse{.status = status_, .body = body_, .contentType = "image/png"};
    }};
    QTemporaryDir cacheDir_;
    // Declared after cacheDir_ because its initialiser needs the path; it is also destroyed first,
    // while the directory still exists.
    NetworkImageLoader loader_{std::make_shared<http::HttpClient>(), ImageDiskCache(cacheDir_.path())};
};

TEST_F(NetworkImageLoaderTest, DownloadsWithTheHeadersDecodesAtTheTargetAndKeepsBothCaches)
{
    EXPECT_FALSE(loader_.cached({url("/a.png"), 40}));
    const QImage image = load("/a.png", 40, {{"Authorization", "Bearer t0k"}});
    EXPECT_EQ(image.size(), QSize(80, 40));
    ASSERT_EQ(server_.requests().size(), 1);
    EXPECT_EQ(server_.requests()[0].headers.value("authorization"), "Bearer t0k");

    // In memory at once for the same key.
    const auto cached = loader_.cached({url("/a.png"), 40});
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->size(), QSize(80, 40));
    // Another size is another entry, decoded from the bytes on disk.
    EXPECT_FALSE(loader_.cached({url("/a.png"), 20}));
    EXPECT_EQ(load("/a.png", 20).size(), QSize(40, 20));
    // Still one request and one file for two sizes: the target size is part of the memory key but
    // not of the disk entry.
    EXPECT_EQ(requestsFor("/a.png"), 1);
    EXPECT_EQ(QDir(cacheDir_.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(NetworkImageLoaderTest, FailuresAreNotRememberedSoTheNextLoadTriesAgain)
{
    status_ = 404;
    // The body is still a valid PNG here, so it is the 404 alone that makes the load fail.
    EXPECT_THROW(load("/b.png", 40), NetworkImageError);
    EXPECT_FALSE(loader_.cached({url("/b.png"), 40}));
    body_ = "<html>not a picture</html>";
    status_ = 200;
    EXPECT_THROW(load("/b.png", 40), NetworkImageError);
    // Undecodable bytes are not kept on disk either.
    EXPECT_TRUE(QDir(cacheDir_.path()).entryList(QDir::Files).isEmpty());
    body_ = pngBytes({50, 50}, Qt::green);
    EXPECT_EQ(load("/b.png", 40).size(), QSize(40, 40));
    // One request each for the 404, the undecodable body and the good picture.
    EXPECT_EQ(requestsFor("/b.png"), 3);
}

TEST_F(NetworkImageLoaderTest, ConcurrentLoadsOfOneKeyShareOneDownload)
{
    auto first = loader_.load({url("/c.png"), 32}, {});
    // Started before the first is awaited, so the second load finds the download pending rather
    // than a finished entry.
    auto second = loader_.load({url("/c.png"), 32}, {});
    EXPECT_EQ(awaitTask(std::move(first)).size(), QSize(64, 32));
    EXPECT_EQ(awaitTask(std::move(second)).size(), QSize(64, 32));
    EXPECT_EQ(requestsFor("/c.png"), 1);
}

TEST_F(NetworkImageLoaderTest, TheMemoryCacheKeepsWithinTheImageCacheLimits)
{
    // The loader already exists at this point, so it has to follow limits that change during its
    // lifetime.
    ImageCacheLimits::apply({.maxEntries = 2, .maxBytes = 83'886'080});
    load("/a.png", 10);
    load("/a.png", 11);
    load("/a.png", 12);
    EXPECT_EQ(loader_.memoryEntryCount(), 2);
    EXPECT_FALSE(loader_.cached({url("/a.png"), 10}));
    EXPECT_TRUE(loader_.cached({url("/a.png"), 12}));

    // 80 x 40 pixels of 4 bytes: only one fits.
    ImageCacheLimits::apply({.maxEntries = 150, .maxBytes = 80 * 40 * 4});
    // The 22 x 11 and 24 x 12 pictures from above are still held; both must go before 12,800 bytes
    // fit into a limit of exactly 12,800.
    load("/a.png", 40);
    EXPECT_EQ(loader_.memoryEntryCount(), 1);
}

TEST_F(NetworkImageLoaderTest, AccountsKeepTheirOwnEntriesAndForgettingOneLeavesTheOthers)
{
    loadAs("@an:hs", "/a.png");
    loadAs("@binh:hs", "/a.png");
    // The same address is fetched once per account; a picture downloaded for one is not handed to
    // the other.
    EXPECT_EQ(requestsFor("/a.png"), 2);
    EXPECT_EQ(diskFiles(), 2);

    loader_.forgetAccount(QStringLiteral("@an:hs"));
    EXPECT_FALSE(loader_.cached({url("/a.png"), 40, QStringLiteral("@an:hs")}));
    EXPECT_TRUE(loader_.cached({url("/a.png"), 40, QStringLiteral("@binh:hs")}));
    EXPECT_EQ(diskFiles(), 1);
    // What stays on disk is the other account's: it is read without a request.
    loader_.forgetAccount(QStringLiteral("@nobody:hs"));
    loadAs("@binh:hs", "/a.png");
    loadAs("@binh:hs", "/a.png");
    EXPECT_EQ(requestsFor("/a.png"), 2);
    loadAs("@an:hs", "/a.png");
    // Forgetting the account removed its file as well as its memory entry, so this load has to go
    // back to the server.
    EXPECT_EQ(requestsFor("/a.png"), 3);
}

TEST_F(NetworkImageLoaderTest, ALoadStillRunningWhenItsAccountIsForgottenKeepsNothing)
{
    auto loading = loader_.load({url("/a.png"), 40, QStringLiteral("@an:hs")}, {});
    // Waiting until the server has the request makes sure the download is under way when the
    // account is forgotten.
    ASSERT_TRUE(awaitTask(testing::nextEmission(&server_, &testing::StubHttpServer::requestReceived)));
    loader_.forgetAccount(QStringLiteral("@an:hs"));
    // The caller still gets its picture; only the storing in memory and on disk is dropped.
    EXPECT_EQ(awaitTask(std::move(loading)).size(), QSize(80, 40));
    EXPECT_FALSE(loader_.cached({url("/a.png"), 40, QStringLiteral("@an:hs")}));
    EXPECT_EQ(diskFiles(), 0);
}

TEST_F(NetworkImageLoaderTest, AnAddressThatIsNotOnTheWebFailsWithoutARequest)
{
    for (const char* address : {"mxc://server/media", "file:///etc/passwd", "relative/path.png"})
        EXPECT_THROW(awaitTask(loader_.load({QUrl(QString::fromLatin1(address)), 40}, {})), NetworkImageError);
    EXPECT_TRUE(server_.requests().isEmpty());
}

TEST(ImageDiskCacheTest, PastItsLimitTheLeastRecentlyUsedFilesGo)
{
    QTemporaryDir dir;
    // Two files of 100 bytes fit into 250; the third makes 300, so one has to go.
    ImageDiskCache cache(dir.path(), 250);
    const QString me = QStringLiteral("@me:h");
    const QUrl a(QStringLiteral("https://h/a")), b(QStringLiteral("https://h/b")), c(QStringLiteral("https://h/c"));
    cache.write(me, a, QByteArray(100, 'a'));
    cache.write(me, b, QByteArray(100, 'b'));
    // Both written an hour ago; reading a makes it the most recent, so b goes when c arrives.
    for (const QFileInfo& info : QDir(dir.path()).entryInfoList(QDir::Files)) {
        QFile file(info.absoluteFilePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // With both files equally old, only the read below can set them apart, not the order or
        // the clock resolution of the writes.
        file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime);
    }
    ASSERT_TRUE(cache.read(me, a));
    cache.write(me, c, QByteArray(100, 'c'));
    EXPECT_TRUE(cache.read(me, c));
    EXPECT_EQ(cache.read(me, a).value_or(QByteArray()), QByteArray(100, 'a'));
    EXPECT_FALSE(cache.read(me, b));
    EXPECT_FALSE(cache.read(me, QUrl(QStringLiteral("https://h/never"))));
}

} // namespace
} // namespace tessaly::platform
