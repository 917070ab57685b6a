/*
 * Exercises the media cache, which keeps bytes in a bounded memory layer and in encrypted files in
 * one folder per user. The fixture supplies two temporary roots, a key store held in memory and a
 * signed-in user, whose id the cache gets from a shared resolver. A second service over the same
 * keys starts with empty memory, so what it returns must come from disk. Further tests cover
 * shared loads, clearing, statistics and the pruning of a folder that has grown too large.
 */
#include "core/matrix/media_cache_user.h"
#include "core/rooms/media/cache/local_media_cache_service.h"
#include "core/utils/shared_completion.h"
#include "tests/support/await_task.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/next_turn.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::awaitTask;

class LocalMediaCacheTest : public ::testing::Test {
protected:
    void SetUp() override { signIn(QStringLiteral("@me:x")); }
    // The resolver is shared beyond this fixture, so it is emptied again; otherwise the next test
    // would inherit this user.
    void TearDown() override { mediaCacheUserIdResolver().set({}); }

    static void signIn(const QString& userId)
    {
        mediaCacheUserIdResolver().set([userId] { return userId; });
    }
    // Each call gives a service with empty memory over the same folders. Passing the same key
    // store lets it open files written earlier, another store does not. The lambda captures the
    // fixture, so the service must not outlive it.
    std::unique_ptr<LocalMediaCacheService> cacheOver(testing::InMemorySecureStorage& keys)
    {
        return std::make_unique<LocalMediaCacheService>([this] { return roots_; }, SecureDraftKeys(keys));
    }
    // The user folder is the percent-encoded id, so "@me:x" is passed as "%40me%3Ax".
    QString folderOf(const QString& root, const QString& userFolder) const
    {
        return root + QStringLiteral("/veska_media_cache/") + userFolder;
    }
    QStringList filesIn(const QString& folder) const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    // Declaration order counts from here on: roots_ takes its paths from the two directories, and
    // cache_ uses roots_ and keys_. Being last, cache_ is also destroyed first, while its folders
    // and keys still exist.
    QTemporaryDir documents_;
    QTemporaryDir temporary_;
    MediaCacheRoots roots_{documents_.path(), temporary_.path()};
    testing::InMemorySecureStorage keys_;
    std::unique_ptr<LocalMediaCacheService> cache_ = cacheOver(keys_);
};

TEST_F(LocalMediaCacheTest, DiskFilesAreSealedAndOpenOnlyWithTheirOwnKey)
{
    const QByteArray picture("decrypted picture bytes");
    awaitTask(cache_->saveMediaBytes(QStringLiteral("$ev:x"), picture));
    const QString folder = folderOf(documents_.path(), QStringLiteral("%40me%3Ax"));
    ASSERT_EQ(filesIn(folder), QStringList{QStringLiteral("veska_media_%24ev%3Ax.bin")});
    QFile file(folder + QStringLiteral("/veska_media_%24ev%3Ax.bin"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains(picture)) << "decrypted media lies readable on disk";

    // Fresh memory: only the disk can answer.
    EXPECT_EQ(awaitTask(cacheOver(keys_)->getMediaBytes(QStringLiteral("$ev:x"))), picture);
    testing::InMemorySecureStorage otherKeys;
    // This save gives the second store a key for the same user, so the read below fails on a wrong
    // key and not on a missing one. The temporary service lives to the end of the full expression,
    // past the wait.
    awaitTask(cacheOver(otherKeys)->saveMediaBytes(QStringLiteral("$other:x"), "makes a key of its own"));
    EXPECT_EQ(awaitTask(cacheOver(otherKeys)->getMediaBytes(QStringLiteral("$ev:x"))), std::nullopt)
        << "a sealed file opened under the wrong key";
}

TEST_F(LocalMediaCacheTest, IdsThatReadAlikeOnceReplacedKeepApart)
{
    struct Case {
        QString firstUser, secondUser, firstKey, secondKey;
    };
    // Replacing special characters with "_" would make each pair collide: the first in the user's
    // folder name, the second in the file name.
    const QList<Case> cases{
        {QStringLiteral("@a.b:x"), QStringLiteral("@a_b:x"), QStringLiteral("$ev"), QStringLiteral("$ev")},
        {QStringLiteral("@me:x"), QStringLiteral("@me:x"), QStringLiteral("$a.b"), QStringLiteral("$a_b")},
    };
    for (const Case& c : cases) {
        awaitTask(cache_->saveMediaBytes(c.firstKey, "first", c.firstUser));
        awaitTask(cache_->saveMediaBytes(c.secondKey, "second", c.secondUser));
        // Created after both saves and with nothing in memory, so a collision on disk would show
        // as "second" being returned for the first key.
        const auto fresh = cacheOver(keys_);
        const std::string names =
            (c.firstUser + c.firstKey + QStringLiteral(" / ") + c.secondUser + c.secondKey).toStdString();
        EXPECT_EQ(awaitTask(cache_->getMediaBytes(c.firstKey, c.firstUser)), QByteArray("first")) << names;
        EXPECT_EQ(awaitTask(fresh->getMediaBytes(c.firstKey, c.firstUser)), QByteArray("first")) << names;
        EXPECT_EQ(awaitTask(fresh->getMediaBytes(c.secondKey, c.secondUser)), QByteArray("second")) << names;
    }
    // With no user id available, files go to a folder named "global".
    mediaCacheUserIdResolver().set({});
    awaitTask(cache_->saveMediaBytes(QStringLiteral("$ev"), "nobody's"));
    EXPECT_EQ(filesIn(folderOf(documents_.path(), QStringLiteral("global"))).size(), 1);
}

TEST_F(LocalMediaCacheTest, EmptyKeysBytesAndFilesAreNeverServed)
{
    awaitTask(cache_->saveMediaBytes(QString(), "bytes"));
    awaitTask(cache_->saveMediaBytes(QStringLiteral("$empty"), QByteArray()));
    EXPECT_EQ(awaitTask(cache_->getMediaBytes(QStringLiteral("$empty"))), std::nullopt);
    EXPECT_EQ(cache_->getMemoryMedia(QString()), std::nullopt);

    // With the user's key in place, so only the file's emptiness can refuse it.
    awaitTask(cache_->saveMediaBytes(QStringLiteral("$real"), "bytes"));
    const QString folder = folderOf(documents_.path(), QStringLiteral("%40me%3Ax"));
    // Opening for writing creates the file, and the temporary QFile closes it at once, leaving
    // zero bytes.
    QFile(folder + QStringLiteral("/veska_media_%24zero.bin")).open(QIODevice::WriteOnly);
    EXPECT_EQ(awaitTask(cache_->getMediaBytes(QStringLiteral("$zero"))), std::nullopt);
}

TEST_F(LocalMediaCacheTest, MemoryIsBoundedInEntriesAndBytesFirstInFirstOut)
{
    MediaMemoryCache memory;
    // The loop runs to kEntryLimit inclusive and so puts one entry too many. Entry "0" has to go
    // although it was read in each round, which tells first in, first out from least recently
    // used.
    for (int i = 0; i <= MediaMemoryCache::kEntryLimit; ++i) {
        memory.put(QString::number(i), "x");
        // Reading the first does not save it from eviction.
        memory.get(QStringLiteral("0"));
    }
    EXPECT_EQ(memory.count(), MediaMemoryCache::kEntryLimit);
    EXPECT_FALSE(memory.get(QStringLiteral("0")));
    EXPECT_TRUE(memory.get(QStringLiteral("1")));

    memory.clear();
    // Three of these exceed the byte limit while two fit. With a limit of 10 each would be 4
    // bytes: 12 is too much, 8 is not, so just "a" is evicted.
    const QByteArray third(MediaMemoryCache::kByteLimit / 3 + 1, 'x');
    for (const char* key : {"a", "b", "c"})
        memory.put(QString::fromLatin1(key), third);
    EXPECT_LE(memory.bytes(), MediaMemoryCache::kByteLimit);
    EXPECT_FALSE(memory.get(QStringLiteral("a")));
    EXPECT_TRUE(memory.get(QStringLiteral("c")));
    // An entry larger than the whole limit is not kept, and it must not push out the entries
    // already there.
    memory.put(QStringLiteral("huge"), QByteArray(MediaMemoryCache::kByteLimit + 1, 'x'));
    EXPECT_FALSE(memory.get(QStringLiteral("huge")));
    EXPECT_TRUE(memory.get(QStringLiteral("c")));
}

// A loader that finishes when the test says so.
struct GatedLoader {
    std::shared_ptr<SharedCompletion> gate = std::make_shared<SharedCompletion>();
    int runs = 0;
    bool fail = false;

    LocalMediaCacheService::Loader loader()
    {
        // The coroutine reads this struct again after the gate opens, so the GatedLoader must
        // outlive every load started with it.
        return [this]() -> QCoro::Task<std::optional<QByteArray>> {
            // Counted before the wait, so a second run would show even while the gate is closed.
            ++runs;
            co_await SharedCompletion::wait(gate);
            if (fail)
                throw std::runtime_error("download failed");
            co_return QByteArray("downloaded");
        };
    }
};

TEST_F(LocalMediaCacheTest, ConcurrentLoadsShareOneRunAndItsFailure)
{
    // The failing round comes first and uses the same key, so the second round also proves that a
    // failed load leaves nothing behind that blocks or fails the next one.
    for (const bool fail : {true, false}) {
        GatedLoader load{.fail = fail};
        auto first = cache_->loadWithDeduplication(QStringLiteral("$ev"), load.loader());
        auto second = cache_->loadWithDeduplication(QStringLiteral("$ev"), load.loader());
        // Lets both loads get going while the gate is closed, so they overlap when it opens.
        testing::runQueuedCalls();
        load.gate->complete();
        if (fail) {
            EXPECT_THROW(awaitTask(std::move(first)), std::runtime_error);
            EXPECT_THROW(awaitTask(std::move(second)), std::runtime_error);
        } else {
            EXPECT_EQ(awaitTask(std::move(first)), QByteArray("downloaded"));
            EXPECT_EQ(awaitTask(std::move(second)), QByteArray("downloaded"));
            EXPECT_EQ(cache_->getMemoryMedia(QStringLiteral("$ev")), QByteArray("downloaded"));
        }
        EXPECT_EQ(load.runs, 1) << "failing: " << fail;
    }
}

TEST_F(LocalMediaCacheTest, ALoadRunningAcrossAClearSavesNothing)
{
    GatedLoader load;
    auto running = cache_->loadWithDeduplication(QStringLiteral("$ev"), load.loader());
    // Brings the loader to its gate before the cache is cleared; the download then ends after the
    // clear, and storing its result would bring back media just removed.
    testing::runQueuedCalls();
    awaitTask(cache_->clearUserCache());
    load.gate->complete();
    EXPECT_EQ(awaitTask(std::move(running)), QByteArray("downloaded")) << "the caller still gets its bytes";
    EXPECT_EQ(cache_->getMemoryMedia(QStringLiteral("$ev")), std::nullopt);
    EXPECT_TRUE(filesIn(folderOf(documents_.path(), QStringLiteral("%40me%3Ax"))).isEmpty());
}

TEST_F(LocalMediaCacheTest, ClearingRemovesTheUsersFilesUnderBothRoots)
{
    awaitTask(cache_->saveMediaBytes(QStringLiteral("$mine"), "mine"));
    awaitTask(cache_->saveMediaBytes(QStringLiteral("$theirs"), "theirs", QStringLiteral("@other:x")));
    // Without a documents folder the temporary one holds the files.
    LocalMediaCacheService fallback([this] { return MediaCacheRoots{std::nullopt, temporary_.path()}; },
                                    SecureDraftKeys(keys_));
    // The same key is now stored under the temporary root too, by a service that has no documents
    // folder.
    awaitTask(fallback.saveMediaBytes(QStringLiteral("$mine"), "mine"));
    const QString fallbackFolder = folderOf(temporary_.path(), QStringLiteral("%40me%3Ax"));
    ASSERT_EQ(filesIn(fallbackFolder).size(), 1);

    // Called on the service whose files lie under documents, yet it must also remove the folder
    // the other service wrote under the temporary root. Another user's files stay.
    awaitTask(cache_->clearUserCache());
    EXPECT_FALSE(QDir(folderOf(documents_.path(), QStringLiteral("%40me%3Ax"))).exists());
    EXPECT_FALSE(QDir(fallbackFolder).exists()) << "decrypted media stayed in the temporary folder";
    EXPECT_EQ(cache_->getMemoryMedia(QStringLiteral("$mine")), std::nullopt);
    EXPECT_EQ(awaitTask(cache_->getMediaBytes(QStringLiteral("$theirs"), QStringLiteral("@other:x"))),
              QByteArray("theirs"));

    // Puts a file back under the temporary root, so that clearCache has something to remove in
    // both places. It is not awaited: the folders must be gone when it returns.
    awaitTask(fallback.saveMediaBytes(QStringLiteral("$again"), "again"));
    cache_->clearCache();
    EXPECT_FALSE(QDir(documents_.path() + QStringLiteral("/veska_media_cache")).exists());
    EXPECT_FALSE(QDir(temporary_.path() + QStringLiteral("/veska_media_cache")).exists());
}

TEST_F(LocalMediaCacheTest, StatsSplitTheUsersFolderTotal)
{
    awaitTask(cache_->saveMediaBytes(QStringLiteral("$a"), QByteArray(1000, 'a')));
    awaitTask(cache_->saveMediaBytes(QStringLiteral("$b"), QByteArray(333, 'b')));
    // Measured from the files and not taken as 1000 + 333, because the sealed files need not have
    // the size of the bytes saved.
    qint64 onDisk = 0;
    const QString folder = folderOf(documents_.path(), QStringLiteral("%40me%3Ax"));
    for (const QString& name : filesIn(folder))
        onDisk += QFileInfo(folder + QLatin1Char('/') + name).size();
    const MediaCacheStats stats = awaitTask(cache_->getCacheStats());
    EXPECT_EQ(stats.fileCount, 2);
    EXPECT_EQ(stats.totalBytes, onDisk);
    // The split uses fixed shares of the total, whatever the files contain: 1400 bytes would give
    // 910, 350 and 140.
    EXPECT_EQ(stats.imageBytes, qRound64(onDisk * 0.65));
    EXPECT_EQ(stats.videoBytes, qRound64(onDisk * 0.25));
    EXPECT_EQ(stats.attachmentBytes, qRound64(onDisk * 0.10));
}

TEST_F(LocalMediaCacheTest, PruneStartsAboveTheLimitAndRemovesOldestFirstToTheTarget)
{
    // Sparse files: their sizes count, their blocks are never written.
    const QString folder = documents_.path() + QStringLiteral("/user");
    QDir().mkpath(folder);
    const QDateTime start = QDateTime::currentDateTime().addDays(-1);
    // The age is in seconds before the start time, so a larger age means an older file. The time
    // is set after the resize, which would otherwise update it.
    const auto place = [&](const QString& name, qint64 size, int age) {
        QFile file(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size));
        ASSERT_TRUE(file.setFileTime(start.addSecs(-age), QFileDevice::FileModificationTime));
    };
    // Five such files fill the folder to its limit. Their ages run from 100 for f0 down to 96 for
    // f4, so f0 is the oldest.
    const qint64 fifth = kMediaCacheFolderLimitBytes / 5;
    for (int i = 0; i < 5; ++i)
        place(QStringLiteral("f%1").arg(i), fifth, 100 - i);
    pruneMediaCacheFolder(folder);
    EXPECT_EQ(filesIn(folder).size(), 5) << "a folder of exactly the limit was pruned";

    // One more byte crosses the limit. Removing f0 leaves four fifths and a byte, still above the
    // target, so f1 goes too; three fifths and a byte are low enough to stop.
    place(QStringLiteral("newest"), 1, 0);
    pruneMediaCacheFolder(folder);
    EXPECT_EQ(filesIn(folder), (QStringList{QStringLiteral("f2"), QStringLiteral("f3"), QStringLiteral("f4"),
                                            QStringLiteral("newest")}));
    EXPECT_LE(measureMediaCacheFolder(folder).totalBytes, kMediaCacheFolderTargetBytes);
}

} // namespace
} // namespace tessaly::core
