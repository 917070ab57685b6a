/*
 * Starts the feed over prepared device storage and compares the state it restores, and the entries
 * it writes back, with what each rule allows. Most tests plant a sealed entry or a plain
 * preference for one account, start the feed as that user and read state(). The secure store holds
 * the account's data key, and its switches decide whether, when and by which route that key is
 * found. Preferences, secure store and cache entries outlive the notifier, so feed.reset()
 * followed by another start acts as a restart. Sync answers come from the fake backend, which lets
 * a test choose whether a sync or the cache load finishes first.
 */
#include "tests/core/social/feed/feed_notifier_fixture.h"

#include "core/stores/data_key.h"
#include "core/utils/debug_console.h"

namespace tessaly::core {
namespace {

// Serialises through each post's own toJson, so the text has the shape the cache reader expects
// and a test can still damage it before sealing.
QString jsonOf(const QList<PostDto>& posts)
{
    ModelJson list = ModelJson::array();
    for (const PostDto& post : posts)
        list.push_back(post.toJson());
    return QString::fromStdString(list.dump());
}

QString storiesJson(const QList<StoryItem>& stories)
{
    ModelJson list = ModelJson::array();
    for (const StoryItem& story : stories)
        list.push_back(story.toJson());
    return QString::fromStdString(list.dump());
}

// Entries are separated by account through this suffix, so the keys built here belong to userA's
// prefix and say nothing about another account's entries.
QString key(const QString& base)
{
    return base + u'_' + prefixA;
}

using FeedCacheTest = FeedNotifierTest;

TEST_F(FeedCacheTest, CachedPostsSkipADamagedElementCopiesAndIdsOfNoKnownForm)
{
    const PostDto first = at.post("$1", userB, "một", 1'000);
    const PostDto second = at.post("post_2", userA, "hai", 2'000);
    // Holds one post twice and one with an id that is neither an event id ("$...") nor a local one
    // ("post_..."). Of the four, two distinct posts may survive.
    ModelJson list = ModelJson::parse(jsonOf({first, first, at.post("abc", userB, "lạ"), second}).toStdString());
    // Placed between the two copies of "$1", so a reader that gave up at the first damaged element
    // would lose "post_2" as well.
    list.insert(list.begin() + 1, ModelJson{{"id", 12}});
    seal(feed_cache_key::posts, prefixA, QString::fromStdString(list.dump()));
    DebugConsoleCapture console;
    startLoadedAs(userA);
    EXPECT_EQ(idsOf(state().posts), QStringList({"$1", "post_2"}));
    EXPECT_TRUE(std::any_of(console.lines().begin(), console.lines().end(), [](const QString& line) {
        return line.startsWith(QStringLiteral("⚠️ Bỏ qua bài viết hỏng trong cache cục bộ: "));
    }));
}

TEST_F(FeedCacheTest, CachedPostsTakeTheDeploymentsRewritesOfLegacyWording)
{
    // The settings belong to the whole process, not to this test, so the old ones are kept here
    // and put back below.
    const SocialNetworkSettings before = MatrixSocialService::settings();
    SocialNetworkSettings settings = before;
    settings.legacyPhraseRewrites = LegacyPhraseRewrite::parseList(
        R"([{"old": "Cũ Net", "new": "Mới", "fields": ["content"]}, {"old": "Đội Cũ", "new": "Đội Mới", "fields": ["author_name"]}])");
    MatrixSocialService::setSettings(settings);
    // The author's old name also stands inside the content. The rule for that name lists
    // author_name alone, so the content keeps "Đội Cũ" while the author becomes "Đội Mới".
    const PostDto post = at.post("$1", userB, "Chào Cũ Net và Đội Cũ")
                             .copyWith({.author = PostAuthorDto({.id = userB, .matrixId = userB, .displayName = QStringLiteral("Đội Cũ")})});
    seal(feed_cache_key::posts, prefixA, jsonOf({post}));
    startLoadedAs(userA);
    // Put back before the first ASSERT, because a failing ASSERT returns at once and would leave
    // the rewrites active for later tests.
    MatrixSocialService::setSettings(before);
    ASSERT_EQ(state().posts.size(), 1);
    EXPECT_EQ(state().posts.at(0).content(), QStringLiteral("Chào Mới và Đội Cũ"));
    EXPECT_EQ(state().posts.at(0).author().displayName(), QStringLiteral("Đội Mới"));
}

TEST_F(FeedCacheTest, CachedStoriesLastTwentyFourHoursWithoutPlaceholdersAndOnlyWithHomeserverMedia)
{
    // In milliseconds, as story ages are. "$fresh" is 86,340,000 ms old and stays; "$old" is
    // exactly 86,400,000 ms old and is already out, so the limit itself counts as expired.
    const qint64 hour = 3'600'000;
    seal(feed_cache_key::stories, prefixA,
         storiesJson({at.story("$fresh", userB, 24 * hour - 60'000), at.story("$old", userB, 24 * hour),
                      at.story("my_story", userA), at.story("ai_chatbot_story", userA),
                      at.story("$local", userB, 0, QStringLiteral("/home/binh/Pictures/a.jpg")),
                      at.story("$file", userB, 0, QStringLiteral("file:///tmp/a.jpg"))}));
    startLoadedAs(userA);
    QStringList ids;
    // A story without media prints as "none". That tells a story that was dropped from one that
    // stayed but lost its device-local path, as "$local" and "$file" do.
    for (const StoryItem& story : state().stories)
        ids << story.id + u'=' + story.mediaUrl.value_or(QStringLiteral("none"));
    EXPECT_EQ(ids, QStringList({"$fresh=gradient:2", "$local=none", "$file=none"}));
}

TEST_F(FeedCacheTest, CachedCommentsSkipDamagedElementsAndMembersThatAreNoLists)
{
    // The entry maps a post id to its comment list. Under "$p" stand a sound comment, an object
    // whose count is text, and a bare number; the last two must not cost the first.
    ModelJson map = {{"$p", ModelJson::array({at.comment("$c", "$p", userB, "x").toJson(), ModelJson{{"likesCount", "many"}}, 7})},
                     {"$q", "not a list"}};
    seal(feed_cache_key::comments, prefixA, QString::fromStdString(map.dump()));
    startLoadedAs(userA);
    EXPECT_EQ(commentIdsOf(state().commentsByPost.value("$p")), QStringList{"$c"});
    // Asks for the key itself, since value() would give an empty list for a missing post and for
    // one restored without comments alike.
    EXPECT_FALSE(state().commentsByPost.contains("$q"));
}

TEST_F(FeedCacheTest, AnEntryThatDoesNotOpenIsIgnoredLikeOneThatDoesNotDecode)
{
    const QString text = jsonOf({at.post("$1", userB, "bí mật")});
    // Each case changes the stored entry or its key just before a start. The name goes into the
    // failure message, as all cases share one loop.
    const struct {
        const char* what;
        std::function<void()> damage;
    } cases[] = {
        {"sealed under another key",
         [&] {
             seal(feed_cache_key::posts, prefixA, text);
             // The entry stays as it was sealed; the key now filed for the account is a different
             // one, so opening it fails although both are present.
             secure.values.insert(FeedDeviceCache::dataKeyName(prefixA),
                                  QString::fromLatin1(platform::crypto::MediaUploadCipher::generateKeyBytes().toBase64()));
         }},
        {"kept in clear", [&] { putSealedText(key(feed_cache_key::posts), text); }},
        {"sealed without a key", [&] {
             seal(feed_cache_key::posts, prefixA, text);
             // Removed after sealing, which leaves a well-formed entry that has no key to open it.
             secure.values.remove(FeedDeviceCache::dataKeyName(prefixA));
         }},
        {"not JSON at all", [&] { putSealedText(key(feed_cache_key::posts), QStringLiteral("{{")); }},
    };
    for (const auto& c : cases) {
        c.damage();
        startLoadedAs(userA);
        EXPECT_TRUE(state().posts.isEmpty()) << c.what;
        // An entry that cannot be read must still end the load, or the feed would show its loading
        // state for good.
        EXPECT_FALSE(state().isLoading) << c.what;
        // The running feed has to end before the next damage, so that the next case starts from
        // storage and not from this notifier's state.
        feed.reset();
    }
}

TEST_F(FeedCacheTest, ASyncWritesTheCachesSealedAndTheNextStartRestoresThem)
{
    startAs(userA);
    MatrixSocialTimelineData data;
    data.posts = {at.post("$p", userB, "Nội dung riêng tư")};
    data.commentsByPost["$p"] = {at.comment("$c", "$p", userB, "Bình luận riêng tư")};
    data.stories = {at.story("$s", userB, 1'000, QStringLiteral("gradient:4"))};
    backend->answerSync(data);
    // Further syncs may have been asked for meanwhile. They get the same data, so no differing
    // answer changes what the caches hold.
    while (backend->unansweredSyncs() > 0)
        backend->answerSync(data);
    for (const QString& base : {feed_cache_key::posts, feed_cache_key::comments, feed_cache_key::stories}) {
        // A missing entry becomes an empty string, which the ASSERT below catches; otherwise the
        // search for clear text would pass on nothing.
        const QString stored = storedSealed(key(base)).value_or(QString());
        EXPECT_FALSE(preferences.store().contains(key(base))) << "not in the preferences file";
        ASSERT_FALSE(stored.isEmpty()) << base.toStdString();
        EXPECT_FALSE(stored.contains(QStringLiteral("riêng tư")) || stored.contains(QStringLiteral("gradient")))
            << base.toStdString();
    }
    // A new notifier has no memory of the sync, so what the next start shows has to come from the
    // stored entries.
    feed.reset();

    startLoadedAs(userA);
    EXPECT_EQ(idsOf(state().posts), QStringList{"$p"});
    EXPECT_EQ(commentIdsOf(state().commentsByPost.value("$p")), QStringList{"$c"});
    ASSERT_EQ(state().stories.size(), 1);
    EXPECT_EQ(state().stories.at(0).mediaUrl, QStringLiteral("gradient:4"));
}

TEST_F(FeedCacheTest, AKeyFoundOffTheUiThreadOpensTheCachesAndSealsTheWritesWithoutTheStoresRead)
{
    seal(feed_cache_key::posts, prefixA, jsonOf({at.post("$p", userB, "riêng tư")}));
    // With ordinary reads failing, the post can appear only if the key came through the lookup
    // that works on any thread.
    secure.findsOnAnyThread = true;
    secure.failReads = true;
    startLoadedAs(userA);
    EXPECT_EQ(idsOf(state().posts), QStringList{"$p"});

    MatrixSocialTimelineData data;
    data.posts = {at.post("$q", userB, "mới")};
    while (backend->unansweredSyncs() > 0)
        backend->answerSync(data);
    writesDone();
    // The routes are swapped for the restart: the ordinary read now supplies the key. Opening the
    // new entry this way shows that it was sealed with the account's stored key.
    secure.failReads = false;
    secure.findsOnAnyThread = false;
    feed.reset();
    startLoadedAs(userA);
    // Asks whether "$q" is there and not for the whole list, since the earlier "$p" may still be
    // kept beside it.
    EXPECT_TRUE(idsOf(state().posts).contains("$q")) << "written with the key found so";
}

TEST_F(FeedCacheTest, TheFlagsReadIdsAndLastLookOfTheAccount)
{
    preferences.store().setBool(key(feed_cache_key::publicFeedJoined), true);
    preferences.store().setString(key(feed_cache_key::readNotifications), QStringLiteral("[\"n1\",\"n2\"]"));
    backend->accountReadIds = {QStringLiteral("n2"), QStringLiteral("n3")};
    startAs(userA);
    EXPECT_TRUE(state().isPublicFeedJoined);
    EXPECT_TRUE(state().isOptInDismissed) << "joined counts as dismissed";
    // The device holds n1 and n2, the account n2 and n3. The union keeps the device's order first,
    // and n2 appears once.
    EXPECT_EQ(state().readNotificationIds, QStringList({"n1", "n2", "n3"}));
    EXPECT_EQ(state().lastSeenFeedTimestampMs, backend->clock.toMSecsSinceEpoch()) << "no last look: now";

    backend->clock = backend->clock.addSecs(5);
    feed->markFeedAsSeen();
    feed->dismissOptInBanner();
    feed.reset();
    // Joining alone already counts as dismissed, so that flag is taken away; the banner can then
    // stay dismissed only through its own stored mark.
    preferences.store().remove(key(feed_cache_key::publicFeedJoined));
    startAs(userA);
    EXPECT_EQ(state().lastSeenFeedTimestampMs, backend->clock.toMSecsSinceEpoch());
    EXPECT_TRUE(state().isOptInDismissed);
    EXPECT_FALSE(state().isPublicFeedJoined);
}

TEST_F(FeedCacheTest, TheDeviceKeepsTheLatestFiveHundredReadIds)
{
    startAs(userA);
    QStringList ids;
    for (int i = 0; i < 600; ++i)
        ids << QStringLiteral("n") + QString::number(i);
    feed->_persistLocalReadNotificationsOnly(ids);
    // Of n0 to n599 the first hundred go, leaving n100 to n599. The end of the list counts as the
    // latest, so callers must append new ids there.
    EXPECT_EQ(FeedDeviceCache::readList(key(feed_cache_key::readNotifications)), ids.mid(100));
}

TEST_F(FeedCacheTest, ABlankUserHasNoKeysSoNothingIsReadDeletedOrWritten)
{
    // These names carry no account suffix. They must survive a start without a user and go when a
    // real account starts.
    preferences.store().setBool(QStringLiteral("public_feed_joined"), true);
    preferences.store().setBool(QStringLiteral("opt_in_banner_dismissed"), true);
    startAs(QStringLiteral("   "));
    EXPECT_EQ(state(), FeedState{});
    EXPECT_TRUE(preferences.store().contains(QStringLiteral("public_feed_joined")));
    feed->markFeedAsSeen();
    feed->_persistLocalReadNotificationsOnly({QStringLiteral("n")});
    // Still the two flags planted above: neither the last look nor the read id found a key to be
    // written under.
    EXPECT_EQ(preferences.store().keys().size(), 2);

    feed.reset();
    startAs(userA);
    EXPECT_FALSE(preferences.store().contains(QStringLiteral("public_feed_joined")));
    EXPECT_FALSE(preferences.store().contains(QStringLiteral("opt_in_banner_dismissed")));
}

TEST_F(FeedCacheTest, ASyncMergedWhileTheCachesAreReadKeepsItsNewerPosts)
{
    seal(feed_cache_key::posts, prefixA, jsonOf({at.post("$old", userB, "cũ")}));
    // The key now arrives over the event loop, which leaves room to answer a sync before the
    // cached posts can be opened.
    secure.asynchronous = true;
    startAs(userA);
    ASSERT_GT(backend->unansweredSyncs(), 0) << "the session's state starts a sync at once";
    MatrixSocialTimelineData data;
    data.posts = {at.post("$new", userB, "mới")};
    backend->answerSync(data);
    ASSERT_TRUE(testing::waitUntil(feed.get(), &FeedNotifier::changed, [&] { return cachesRestored(); }));
    // Lets calls still in the queue run, so a restore that came late would show up in the check
    // below.
    testing::runQueuedCalls();
    EXPECT_EQ(idsOf(state().posts), QStringList{"$new"}) << "the cache's older copy does not come back over the sync";
}

TEST_F(FeedCacheTest, ALoadThatEndsAfterASwitchLeavesTheOtherAccountsCacheOut)
{
    seal(feed_cache_key::posts, prefixA, jsonOf({at.post("$of_a", userB, "a")}));
    secure.asynchronous = true;
    backend->userId = userA;
    feed = std::make_unique<FeedNotifier>(backend);
    feed->start();
    // Must come before the event loop turns again: the key for userA is then still awaited, and
    // its load ends when userB is already active.
    switchTo(userB);
    ASSERT_TRUE(testing::waitUntil(feed.get(), &FeedNotifier::changed, [&] { return cachesRestored(); }));
    testing::runQueuedCalls();
    EXPECT_TRUE(state().posts.isEmpty());
    EXPECT_EQ(feed->activeUserId(), userB);
}

} // namespace
} // namespace tessaly::core
