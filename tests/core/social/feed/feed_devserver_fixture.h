#pragma once

#include "core/social/feed/feed_notifier.h"
#include "tests/core/social/social_nio_friend_fixture.h"
#include "tests/core/run_until.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"
#include "tests/support/in_memory_secure_storage.h"

#include <algorithm>
#include <memory>

namespace tessaly::core {

// Our session's feed holder as the app makes one at start, with its own preferences and credential store.
template <class Base>
class LiveFeedTest : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        setCredentialStoreForTesting(&secure_);
        startFeed();
    }
    void TearDown() override
    {
        if (feed_)
            testing::awaitTask(feed_->whenCachesWritten());
        feed_.reset();
        setCredentialStoreForTesting(nullptr);
        Base::TearDown();
    }
    // A new holder over the same preferences, as after a restart: it loads the account's entries and syncs.
    FeedNotifier& startFeed()
    {
        if (feed_)
            testing::awaitTask(feed_->whenCachesWritten());
        feed_ = std::make_unique<FeedNotifier>();
        feed_->start();
        // The session's first sync may end before the entries are read; the load always sets the last look.
        EXPECT_TRUE(testing::runUntil([&] {
            return feed_->activeUserId() && !feed_->state().isLoading && feed_->state().lastSeenFeedTimestampMs != 0;
        }));
        return *feed_;
    }
    FeedNotifier& feed() { return *feed_; }

    std::optional<PostDto> shownPost(const QString& postId) const
    {
        const QList<PostDto>& posts = feed_->state().posts;
        const auto found = std::find_if(posts.begin(), posts.end(), [&](const PostDto& p) { return p.id() == postId; });
        return found == posts.end() ? std::nullopt : std::optional(*found);
    }
    bool feedHolds(const QString& postId, bool held) const
    {
        return testing::waitUntil(feed_.get(), &FeedNotifier::changed, [&] { return shownPost(postId).has_value() == held; });
    }

    testing::TemporaryPreferences preferences_;
    testing::InMemorySecureStorage secure_;
    std::unique_ptr<FeedNotifier> feed_;
};

// The feed over our session; colleagues post with matrix-nio, a friend reads with his own keys.
using FeedDevserverTest = LiveFeedTest<SocialNioFriendTest>;

} // namespace tessaly::core
