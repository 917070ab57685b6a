/*
 * Checks how the feed brings its sealed device caches back in two steps, first a screenful of 20
 * posts and then the rest. Caches are sealed before the feed starts, and each change it signals is
 * recorded as a copy of the state, so that a test can look at the moment in between. A callback
 * can also act in that moment, which shows that a hide or a sync made there outlasts the second
 * step.
 */
#include "tests/core/social/feed/feed_notifier_fixture.h"

#include "core/services/guarded_zone.h"

#include <functional>

namespace tessaly::core {
namespace {

template <typename Item>
QString listJson(const QList<Item>& items)
{
    // Starts as an array so that an empty list is written as one and not as null.
    ModelJson list = ModelJson::array();
    for (const Item& item : items)
        list.push_back(item.toJson());
    return QString::fromStdString(list.dump());
}

// Every state the holder went through, from its start.
class FeedCacheStepsTest : public FeedNotifierTest {
protected:
    // 25 posts of another user, stored oldest first so that the cache's order is not the view's;
    // a comment on the oldest and a story.
    void sealCaches()
    {
        // $p0 gets 25 minutes and $p24 one minute, so the newest 20 are $p5 to $p24. Taking the
        // first 20 of the stored list would give $p0 to $p19 and be noticed.
        for (int i = 0; i < 25; ++i)
            cachedPosts.append(at.post(QStringLiteral("$p%1").arg(i), userB, QStringLiteral("bài %1").arg(i), (25 - i) * 60'000));
        seal(feed_cache_key::posts, prefixA, listJson(cachedPosts));
        ModelJson comments = ModelJson::object();
        comments["$p0"] = ModelJson::array({at.comment("$c0", "$p0", userB, "bình luận").toJson()});
        seal(feed_cache_key::comments, prefixA, QString::fromStdString(comments.dump()));
        seal(feed_cache_key::stories, prefixA, listJson(QList<StoryItem>{at.story("$s0", userB, 60'000)}));
    }

    FeedNotifier& startRecording(const std::function<void(const FeedState&)>& onChange = {})
    {
        // Pending writes of an earlier feed must be finished before a new one reads the same
        // files.
        writesDone();
        backend->userId = userA;
        backend->enterState(MatrixServiceState::syncing);
        feed = std::make_unique<FeedNotifier>(backend);
        // Connected before start, so that no early state is missed. The state is recorded before
        // the callback runs, because the callback may change it.
        QObject::connect(feed.get(), &FeedNotifier::changed, feed.get(), [this, onChange] {
            states.push_back(state());
            if (onChange)
                onChange(state());
        });
        feed->start();
        // This function returns a reference, so the fatal ASSERT form cannot be used.
        EXPECT_TRUE(testing::waitUntil(feed.get(), &FeedNotifier::changed, [this] { return cachesRestored(); }));
        return *feed;
    }

    // The first state that held posts.
    const FeedState* firstWithPosts() const
    {
        // The pointer refers into states and holds only until another state is recorded. It is
        // null when no state had posts.
        const auto found = std::find_if(states.cbegin(), states.cend(), [](const FeedState& s) { return !s.posts.isEmpty(); });
        return found == states.cend() ? nullptr : &*found;
    }

    QList<PostDto> cachedPosts;
    std::vector<FeedState> states;
};

TEST_F(FeedCacheStepsTest, TheNewestScreenfulShowsFirstAndTheLoadEndsAsOneWhole)
{
    sealCaches();
    startRecording();

    const FeedState* first = firstWithPosts();
    ASSERT_NE(first, nullptr);
    QStringList newest;
    for (int i = 5; i < 25; ++i)
        newest << QStringLiteral("$p%1").arg(i);
    EXPECT_EQ(idsOf(first->posts), newest) << "the view's first 20, in the cache's order";
    // Still loading and without comments: this is what marks the state between the two steps, and
    // the callbacks below look for the same mark.
    EXPECT_TRUE(first->isLoading);
    EXPECT_TRUE(first->commentsByPost.isEmpty());
    EXPECT_NE(first->lastSeenFeedTimestampMs, 0);

    EXPECT_EQ(idsOf(state().posts), idsOf(cachedPosts));
    EXPECT_EQ(commentIdsOf(state().commentsByPost.value("$p0")), QStringList{"$c0"});
    ASSERT_EQ(state().stories.size(), 1);
    EXPECT_EQ(state().stories.first().id, "$s0");
    EXPECT_FALSE(state().isLoading);
}

TEST_F(FeedCacheStepsTest, WhatIsDoneToTheFirstScreenfulBeforeTheRestIsInStays)
{
    sealCaches();
    bool acted = false;
    startRecording([this, &acted](const FeedState& now) {
        // Posts present while loading goes on means the first screenful is shown and the rest is
        // still to come. The flag limits the action to one time.
        if (acted || now.posts.isEmpty() || !now.isLoading)
            return;
        // Set before hiding the post, because the hide changes the state and can bring control
        // back into this callback.
        acted = true;
        feed->hidePost(QStringLiteral("$p24"));
    });

    ASSERT_TRUE(acted);
    QStringList kept = idsOf(cachedPosts);
    kept.removeOne("$p24");
    EXPECT_EQ(idsOf(state().posts), kept) << "a hidden post does not come back with the rest";
    EXPECT_EQ(commentIdsOf(state().commentsByPost.value("$p0")), QStringList{"$c0"});

    // The write of the hide held the first screenful only: the device ends with the whole feed.
    writesDone();
    // The file is opened with the account's own data key, so the check reads what the device holds
    // and not what the feed has in memory.
    const std::optional<platform::crypto::MediaUploadCipher> cipher = testing::awaitTask(FeedDeviceCache().dataKey(prefixA));
    ASSERT_TRUE(cipher);
    const std::optional<QString> stored =
        FeedDeviceCache::openSealedFile(FeedDeviceCache::sealedFilePath(feed_cache_key::posts + u'_' + prefixA), *cipher);
    ASSERT_TRUE(stored);
    QStringList storedIds;
    for (const ModelJson& element : ModelJson::parse(stored->toStdString()))
        storedIds << PostDto::fromJson(element).id();
    // All 24 remaining posts must be stored, in the cache's order; a file left with the first
    // screenful would have 19.
    EXPECT_EQ(storedIds, kept);
}

TEST_F(FeedCacheStepsTest, ASyncMergedBetweenTheStepsKeepsItsPosts)
{
    sealCaches();
    bool answered = false;
    startRecording([this, &answered](const FeedState& now) {
        if (answered || now.posts.isEmpty() || !now.isLoading)
            return;
        // Set before anything else, since both the refresh and the answer can change the state and
        // call this again.
        answered = true;
        // A quickly decoded cache shows its first screenful before the session's sync has started.
        if (backend->unansweredSyncs() == 0)
            spawn(feed->refresh());
        MatrixSocialTimelineData data;
        data.posts = {at.post("$new", userB, "mới")};
        backend->answerSync(data);
    });
    // The caches decode off the UI thread: wait for the sync to be answered and the feed settled.
    ASSERT_TRUE(testing::waitUntil(feed.get(), &FeedNotifier::changed, [&] { return answered && !state().isLoading; }));
    EXPECT_EQ(idsOf(state().posts), QStringList{"$new"}) << "the caches' older posts do not come back over the sync";
}

} // namespace
} // namespace tessaly::core
