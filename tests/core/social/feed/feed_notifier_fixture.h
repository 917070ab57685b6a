#pragma once

#include "core/social/feed/feed_notifier.h"
#include "tests/core/social/feed/fake_feed_backend.h"
#include "tests/core/social/feed/feed_test_records.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/next_turn.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace tessaly::core {

inline const QString userA = QStringLiteral("@an:example.org");
inline const QString userB = QStringLiteral("@binh:example.org");
inline const QString prefixA = QStringLiteral("_an_example_org");

// A feed holder over the fake backend, with empty preferences and credential store.
class FeedNotifierTest : public ::testing::Test {
protected:
    FeedNotifierTest() { setCredentialStoreForTesting(&secure); }
    ~FeedNotifierTest() override
    {
        // No write may land in the next test's folders.
        writesDone();
        feed.reset();
        setCredentialStoreForTesting(nullptr);
    }

    // Creates the holder and starts it as the user, signed in.
    FeedNotifier& startAs(const QString& userId)
    {
        writesDone();
        backend->userId = userId;
        backend->enterState(MatrixServiceState::syncing);
        feed = std::make_unique<FeedNotifier>(backend);
        feed->start();
        return *feed;
    }
    // Starts as the user and waits until the device caches are in the state: they are decoded on a
    // worker thread.
    FeedNotifier& startLoadedAs(const QString& userId)
    {
        FeedNotifier& holder = startAs(userId);
        EXPECT_TRUE(testing::waitUntil(&holder, &FeedNotifier::changed, [this] { return cachesRestored(); }));
        return holder;
    }
    // The load of the caches has put its state: it always sets the last look at the feed.
    bool cachesRestored() const { return !state().isLoading && state().lastSeenFeedTimestampMs != 0; }
    // Another account becomes the session's.
    void switchTo(const QString& userId)
    {
        backend->userId = userId;
        backend->enterState(MatrixServiceState::loggedIn);
    }
    const FeedState& state() const { return feed->state(); }

    // The cache writes queued so far are on the device.
    void writesDone() const
    {
        if (feed)
            testing::awaitTask(feed->whenCachesWritten());
    }
    // The text stored for a sealed entry, or none, once the holder's writes are done.
    std::optional<QString> storedSealed(const QString& key) const
    {
        writesDone();
        QFile file(FeedDeviceCache::sealedFilePath(key));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return QString::fromUtf8(file.readAll());
    }
    // Puts a text where a sealed entry is kept, as a damaged or older file would be.
    static void putSealedText(const QString& key, const QString& text)
    {
        const QString path = FeedDeviceCache::sealedFilePath(key);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    // A sealed cache entry of the user, as the holder writes it.
    void seal(const QString& base, const QString& prefix, const QString& text) const
    {
        testing::awaitTask(FeedDeviceCache().writeSealed(base + u'_' + prefix, prefix, text));
    }

    testing::TemporaryPreferences preferences;
    testing::InMemorySecureStorage secure;
    std::shared_ptr<FakeFeedBackend> backend = std::make_shared<FakeFeedBackend>();
    FeedRecords at{backend->clock};
    std::unique_ptr<FeedNotifier> feed;
};

} // namespace tessaly::core
