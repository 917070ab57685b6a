/*
 * Queues sealed cache writes and follows them until they are on disk, replaced, dropped or failed.
 * A write carries its key, the account prefix, a generation and a callback that makes the text; it
 * waits for the data key, and in that gap a newer text, a generation switch or the writer's end
 * can still overtake it. The tests count how often the callback ran and open the resulting file
 * with the same key the writer used.
 */
#include "core/social/feed/feed_cache_writer.h"
#include "core/stores/draft_storage.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/next_turn.h"

#include <QFile>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace tessaly::core {
namespace {

const QString kPrefix = QStringLiteral("_an_example_org");
// The prefix itself begins with an underscore, so base, '_' and "_an_example_org" join to the
// double underscore seen here.
const QString kKey = QStringLiteral("orvex_social_posts_cache_v5__an_example_org");

class FeedCacheWriterTest : public ::testing::Test {
protected:
    FeedCacheWriterTest()
    {
        setCredentialStoreForTesting(&secure);
        // The key is asked over the event loop, so queued writes wait for it as they do for the keyring.
        secure.asynchronous = true;
        // Writes are accepted for the current generation, so this must match the 1 that the tests
        // pass to queue().
        writer->setGeneration(1);
    }
    ~FeedCacheWriterTest() override
    {
        // The writer goes first, as a write still waiting could otherwise meet a credential store
        // that is already detached.
        writer.reset();
        setCredentialStoreForTesting(nullptr);
    }

    // A write of the text that counts how often its text was made.
    void queue(const QString& key, int generation, const QByteArray& text)
    {
        // The counter is shared and captured by value, so the callback stays valid even if it
        // outlives the fixture's own reference.
        writer->queue(key, kPrefix, generation, [text, made = made] {
            ++*made;
            return text;
        });
    }
    // The opened text of the entry, or none.
    static std::optional<QString> opened(const QString& key)
    {
        const std::optional<platform::crypto::MediaUploadCipher> cipher =
            testing::awaitTask(FeedDeviceCache().dataKey(kPrefix));
        if (!cipher)
            return std::nullopt;
        return FeedDeviceCache::openSealedFile(FeedDeviceCache::sealedFilePath(key), *cipher);
    }

    testing::TemporaryPreferences preferences;
    testing::InMemorySecureStorage secure;
    std::unique_ptr<FeedCacheWriter> writer = std::make_unique<FeedCacheWriter>(FeedDeviceCache());
    std::shared_ptr<std::atomic<int>> made = std::make_shared<std::atomic<int>>(0);
};

TEST_F(FeedCacheWriterTest, ANewerTextReplacesTheOneStillWaitingAndOtherKeysKeepTheirs)
{
    const QString other = QStringLiteral("orvex_social_stories_cache_v4__an_example_org");
    queue(kKey, 1, "[1]");
    queue(other, 1, "[\"story\"]");
    queue(kKey, 1, "[2]");
    // Nothing has run yet because the key is still awaited; this is the window in which "[2]" can
    // replace "[1]".
    EXPECT_FALSE(writer->isIdle());
    testing::awaitTask(writer->whenWritten());
    EXPECT_TRUE(writer->isIdle());
    EXPECT_EQ(opened(kKey), QStringLiteral("[2]"));
    EXPECT_EQ(opened(other), QStringLiteral("[\"story\"]"));
    EXPECT_EQ(made->load(), 2) << "the replaced text is never made";
}

TEST_F(FeedCacheWriterTest, WritesOfAnotherGenerationAreDropped)
{
    struct Case {
        const char* name;
        int queuedFor;
        bool switchAfter; // another generation begins while the write waits for the key
    };
    // The first write is outdated when queued (0 against 1), the second becomes so while waiting
    // (1 against 2). Both must end without making their text.
    for (const Case& c : {Case{"queued for an older one", 0, false}, Case{"waiting when a switch comes", 1, true}}) {
        SCOPED_TRACE(c.name);
        // Clears what an earlier pass may have left, so a file found below would come from this
        // case.
        QFile::remove(FeedDeviceCache::sealedFilePath(kKey));
        queue(kKey, c.queuedFor, "[\"old account\"]");
        if (c.switchAfter)
            writer->setGeneration(2);
        testing::awaitTask(writer->whenWritten());
        EXPECT_FALSE(QFile::exists(FeedDeviceCache::sealedFilePath(kKey)));
        EXPECT_EQ(made->load(), 0);
        // Back to the starting generation, which the next case's write is queued for.
        writer->setGeneration(1);
    }
}

TEST_F(FeedCacheWriterTest, AWriterThatEndsLeavesNoWriteBehind)
{
    queue(kKey, 1, "[1]");
    // Taken before the writer ends: a caller already waiting must be released, not left hanging.
    QCoro::Task<void> waiting = writer->whenWritten();
    writer.reset();
    testing::awaitTask(std::move(waiting));
    // Gives the late key answer a chance to arrive after the writer is gone; it must not produce a
    // file.
    testing::runQueuedCalls();
    EXPECT_FALSE(QFile::exists(FeedDeviceCache::sealedFilePath(kKey)));
}

TEST_F(FeedCacheWriterTest, AKeyThatCannotBeStoredIsToldAndTheNextWriteStillRuns)
{
    QStringList failures;
    QObject::connect(writer.get(), &FeedCacheWriter::failed, [&failures](const QString& reason) { failures << reason; });
    // A new data key has to be stored before anything is sealed with it. When that fails the write
    // is given up, so no file appears that could not be opened later.
    secure.failWrites = true;
    queue(kKey, 1, "[1]");
    testing::awaitTask(writer->whenWritten());
    EXPECT_EQ(failures.size(), 1);
    EXPECT_FALSE(QFile::exists(FeedDeviceCache::sealedFilePath(kKey)));
    secure.failWrites = false;
    queue(kKey, 1, "[2]");
    testing::awaitTask(writer->whenWritten());
    EXPECT_EQ(opened(kKey), QStringLiteral("[2]"));
    // The count stays at one: the second write succeeded and the first failure was not told again.
    EXPECT_EQ(failures.size(), 1);
}

} // namespace
} // namespace tessaly::core
