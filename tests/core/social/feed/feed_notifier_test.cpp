/*
 * Drives a feed holder against a fake backend whose syncs stay open until the test answers them,
 * so a test can act while one is running. A usual test starts the holder as a user, settles the
 * syncs that starting causes, puts its own state in, launches one action, answers its sync and
 * compares the state with what the backend recorded. Skipping the settling leaves a sync open, and
 * the next request then only queues a rerun behind it. Two tests build a holder of their own
 * without starting it.
 */
#include "tests/core/social/feed/feed_notifier_fixture.h"

#include "platform/state/provider_container.h"

namespace tessaly::core {
namespace {

// Everything but the posts keeps its default, so a sync answered with this brings no stories,
// notifications or deletions.
MatrixSocialTimelineData timelineWith(QList<PostDto> posts)
{
    MatrixSocialTimelineData data;
    data.posts = std::move(posts);
    return data;
}

// Answers every sync the holder asks for until it asks for no more.
void settle(FakeFeedBackend& backend)
{
    // An answer can let a queued rerun ask at once, so the count is read again each round. After a
    // plain start this takes two rounds.
    while (backend.unansweredSyncs() > 0)
        backend.answerSync(MatrixSocialTimelineData{});
}

// The backend is already in the syncing state before the holder exists, so starting has to act on
// the current state and not only on later changes. The second request made while starting does not
// run beside the first; it waits as one rerun, which gives two syncs in all.
TEST_F(FeedNotifierTest, StartingActivatesTheSessionsAccountWithANewGenerationAndLoading)
{
    startAs(userA);
    EXPECT_EQ(feed->activeUserId(), userA);
    EXPECT_EQ(feed->accountGeneration(), 1);
    ASSERT_EQ(backend->syncs.size(), 1u) << "the session's current state asks while the first sync runs";
    // The first sync is still unanswered here, so an open sync from starting does not by itself
    // count as loading.
    EXPECT_FALSE(state().isLoading) << "the caches were read";
    settle(*backend);
    EXPECT_EQ(backend->syncs.size(), 2u) << "the request made during the first sync runs once after it";
}

// The id comes back with two spaces before it and one after. It is trimmed before it is compared,
// so this is no switch: generation 1 and the held post stay. The service may still have begun a
// new session, so a fresh sync and one more subscription are expected.
TEST_F(FeedNotifierTest, TheSameAccountAgainKeepsTheStateAndGenerationButSyncsAndListensAnew)
{
    startAs(userA);
    settle(*backend);
    feed->changeState({.posts = QList<PostDto>{at.post("$a", userB, "a")}});
    const int subscriptions = backend->syncSubscriptions;
    switchTo(QStringLiteral("  ") + userA + QStringLiteral(" "));
    EXPECT_EQ(feed->accountGeneration(), 1);
    EXPECT_EQ(idsOf(state().posts), QStringList{"$a"});
    EXPECT_EQ(backend->unansweredSyncs(), 1);
    EXPECT_EQ(backend->syncSubscriptions, subscriptions + 1);
}

// Logging out and errors leave the feed on show; the reset comes when a different user id is
// logged in. It covers the view settings as well as the posts, so the filter returns from FRIENDS
// to ALL, and the generation goes from 1 to 2.
TEST_F(FeedNotifierTest, AnotherAccountResetsTheStateAndOtherSessionStatesChangeNothing)
{
    startAs(userA);
    settle(*backend);
    feed->changeState({.posts = QList<PostDto>{at.post("$a", userB, "a")}, .currentFilter = QStringLiteral("FRIENDS")});
    backend->enterState(MatrixServiceState::loggedOut);
    backend->enterState(MatrixServiceState::error);
    EXPECT_EQ(idsOf(state().posts), QStringList{"$a"});

    switchTo(userB);
    EXPECT_EQ(feed->activeUserId(), userB);
    EXPECT_EQ(feed->accountGeneration(), 2);
    EXPECT_TRUE(state().posts.isEmpty());
    EXPECT_EQ(state().currentFilter, QStringLiteral("ALL"));
}

// The first sync is left open on purpose, so the switch happens while it runs. Its answer belongs
// to an account that is no longer active and has to be dropped, or one user's posts would appear
// in another's feed and cache.
TEST_F(FeedNotifierTest, ASyncEndingAfterASwitchChangesNothingAndItsRerunStops)
{
    startAs(userA);
    ASSERT_EQ(backend->unansweredSyncs(), 1);
    switchTo(userB);
    backend->answerSync(timelineWith({at.post("$of_a", userA, "A's post")}));
    EXPECT_TRUE(state().posts.isEmpty());
    EXPECT_EQ(backend->syncs.size(), 1u) << "the rerun was for the first account and stopped before asking";
    // Reading the sealed entry first waits for the queued writes, so its absence means that
    // nothing was written, not that a write is still on its way.
    EXPECT_FALSE(storedSealed(feed_cache_key::posts + u'_' + prefixA))
        << "nothing written for the first account either";
}

// Requests made during a sync are merged into one rerun, whatever their number or the user id they
// name. The count goes from before to before + 1 with the first request, stays there for the next
// three, and reaches before + 2 once the first is answered.
TEST_F(FeedNotifierTest, ThreeRequestsDuringASyncGiveExactlyOneMoreForThatSyncsAccount)
{
    startAs(userA);
    settle(*backend);
    const std::size_t before = backend->syncs.size();
    FeedNotifier::launch(feed->_syncFromMatrix());
    for (int i = 0; i < 3; ++i)
        FeedNotifier::launch(feed->_syncFromMatrix({.userId = userB}));
    ASSERT_EQ(backend->syncs.size(), before + 1);
    backend->answerSync(MatrixSocialTimelineData{});
    ASSERT_EQ(backend->syncs.size(), before + 2);
    backend->answerSync(timelineWith({at.post("$x", userB, "x")}));
    EXPECT_EQ(backend->syncs.size(), before + 2);
    // The later requests named the other user, who is not active. A rerun for that user would have
    // been dropped, so the post in the state shows whose account it ran as.
    EXPECT_EQ(idsOf(state().posts), QStringList{"$x"}) << "the rerun ran as the first sync's account";
}

// What the account says is set on the backend before the sync is launched, as the sync gathers it
// along with the timeline.
TEST_F(FeedNotifierTest, ASyncReplacesTheStateWithTheMergedTimelineAndWhatTheAccountSays)
{
    startAs(userA);
    settle(*backend);
    backend->joined = true;
    backend->friends = {userB};
    backend->following = {QStringLiteral("@c:example.org")};
    backend->saved = {QStringLiteral("$s")};
    backend->accountReadIds = {QStringLiteral("n1")};
    feed->changeState({.readNotificationIds = QStringList{QStringLiteral("n0")}});
    MatrixSocialTimelineData data = timelineWith({at.post("$p", userB, "p")});
    data.stories = {at.story("$st", userB)};
    data.notifications = {SocialNotificationItem({.id = QStringLiteral("n1")}), SocialNotificationItem({.id = QStringLiteral("n2")})};
    FeedNotifier::launch(feed->_syncFromMatrix());
    backend->answerSync(data);

    EXPECT_EQ(idsOf(state().posts), QStringList{"$p"});
    EXPECT_EQ(state().stories.size(), 1);
    EXPECT_TRUE(state().isPublicFeedJoined);
    EXPECT_EQ(state().connectedFriendIds, QStringList{userB});
    EXPECT_EQ(state().followingUserIds, QStringList{"@c:example.org"});
    EXPECT_EQ(state().savedPostIds, QSet<QString>{"$s"});
    // Read ids are joined, not replaced: n0 was known on the device and n1 comes from the account.
    // That marks n1 as read and leaves n2 as the one unread notification.
    EXPECT_EQ(state().readNotificationIds, QStringList({"n0", "n1"}));
    ASSERT_EQ(state().notifications.size(), 2);
    EXPECT_TRUE(state().notifications.at(0).isRead());
    EXPECT_FALSE(state().notifications.at(1).isRead());
    EXPECT_EQ(feed->unreadNotificationsCount(), 1);
    // The list is read straight after the answer with no wait for writes, so it has to be stored
    // by the time the sync ends.
    EXPECT_EQ(FeedDeviceCache::readList(feed_cache_key::readNotifications + u'_' + prefixA), QStringList({"n0", "n1"}));
}

// The answer holds no posts, only the deletion of $gone. A held post that is merely absent from an
// answer stays, so $kept survives. The deletion must be applied before the user's posts are handed
// back to the backend, or the deleted one would be published again.
TEST_F(FeedNotifierTest, TheWallResyncIsNotHandedPostsTheSyncFoundDeleted)
{
    startAs(userA);
    settle(*backend);
    feed->changeState({.posts = QList<PostDto>{at.post("$kept", userA, "k", 1'000), at.post("$gone", userA, "g", 1'000)}});
    MatrixSocialTimelineData data;
    data.deletedIds.insert(QStringLiteral("$gone"), userA);
    FeedNotifier::launch(feed->_syncFromMatrix());
    backend->answerSync(data);
    ASSERT_FALSE(backend->republished.empty());
    EXPECT_EQ(idsOf(backend->republished.back()), QStringList{"$kept"});
    EXPECT_EQ(idsOf(state().posts), QStringList{"$kept"});
}

// Loading has to be set before the sync is asked for and cleared on both ways out. An answer of
// nullopt stands for a failed sync, and the flag printed on a mismatch tells which round it was.
TEST_F(FeedNotifierTest, ARefreshShowsLoadingUntilItEndsAlsoWhenTheSyncFails)
{
    startAs(userA);
    settle(*backend);
    for (const bool fails : {false, true}) {
        backend->loggedIn = true;
        FeedNotifier::launch(feed->refresh());
        EXPECT_TRUE(state().isLoading);
        backend->answerSync(fails ? std::nullopt : std::optional(timelineWith({at.post("$r", userB, "r")})));
        EXPECT_FALSE(state().isLoading) << fails;
    }
}

TEST_F(FeedNotifierTest, OnlySyncUpdatesThatConcernTheSocialNetworkCount)
{
    startAs(userA);
    settle(*backend);
    backend->knownRooms = {QStringLiteral("!known:x")};
    backend->socialRooms = {QStringLiteral("!social:x")};
    // The held post lies in !wall:example.org. That room is in neither room list above, so the
    // cases that use it pass only through the post.
    feed->changeState({.posts = QList<PostDto>{at.post("$p", userB, "p")}});
    // The event id and sender are the same throughout, so only the type, the content and the room
    // can decide a case.
    const auto event = [](const char* type, nlohmann::ordered_json content = nlohmann::ordered_json::object()) {
        return platform::matrix::StoredEvent{.eventId = "$e", .type = type, .sender = "@x:x", .content = std::move(content)};
    };
    const auto roomUpdate = [](const char* roomId, std::vector<platform::matrix::StoredEvent> events) {
        platform::matrix::SyncChanges changes;
        changes.rooms.push_back({.roomId = roomId, .membership = "join", .timeline = std::move(events)});
        return changes;
    };
    platform::matrix::SyncChanges accountData;
    accountData.accountData = {{"im.veska.social.friends", {}}};
    platform::matrix::SyncChanges otherAccountData;
    otherAccountData.accountData = {{"m.direct", {}}};
    // An encrypted event shows nothing of its content, so its room is the only hint. A plain
    // reaction is judged by its room too, unless it names its target's author. The rooms known as
    // social count even with an empty timeline.
    const struct {
        const char* what;
        platform::matrix::SyncChanges update;
        bool social;
    } cases[] = {
        {"an encrypted event elsewhere", roomUpdate("!chat:x", {event("m.room.encrypted")}), false},
        {"an encrypted event in a feed post's room", roomUpdate("!wall:example.org", {event("m.room.encrypted")}), true},
        {"a reaction in a feed post's room", roomUpdate("!wall:example.org", {event("m.reaction")}), true},
        {"a message elsewhere", roomUpdate("!chat:x", {event("m.room.message")}), false},
        {"a known social room", roomUpdate("!known:x", {}), true},
        {"a social room the client holds", roomUpdate("!social:x", {}), true},
        {"a social event type", roomUpdate("!chat:x", {event("app.social.story")}), true},
        {"a nested post payload", roomUpdate("!chat:x", {event("m.room.message", {{"im.veska.post", {}}})}), true},
        {"a reaction naming its target's author", roomUpdate("!chat:x", {event("m.reaction", {{"target_author_id", "@a:x"}})}), true},
        {"social account data", accountData, true},
        {"other account data", otherAccountData, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(feed->_hasSocialUpdateInSync(c.update), c.social) << c.what;
}

TEST_F(FeedNotifierTest, UserPrefixesAndKeys)
{
    startAs(userA);
    EXPECT_EQ(feed->_keyForCurrentUser(feed_cache_key::posts), feed_cache_key::posts + u'_' + prefixA);
    // After trimming, each character that is not an ASCII letter or digit becomes one underscore:
    // @ and Â give the two leading ones, and the dot, hyphen and colon one each.
    EXPECT_EQ(feed->_userPrefixFor(QStringLiteral(" @Ân.b-c:ex.org ")), QStringLiteral("__n_b_c_ex_org"));
    // A blank id passed explicitly gives no key; it does not fall back to the active user.
    EXPECT_EQ(feed->_keyForCurrentUser(feed_cache_key::posts, QStringLiteral("   ")), std::nullopt);

    FeedNotifier idle(backend);
    EXPECT_EQ(idle._keyForCurrentUser(feed_cache_key::posts), std::nullopt) << "no active user, no key";
}

// Six rooms are known and five of them have history, so the limit of four has to cut the list. The
// post's own room comes first, and it is asked once although it is both passed in, with spaces
// around it, and known.
TEST_F(FeedNotifierTest, CommentsOfAPostAskAtMostFourHeldRoomsForSixtyEventsThenSync)
{
    startAs(userA);
    settle(*backend);
    feed->changeState({.posts = QList<PostDto>{at.post("$p", userB, "p")}});
    backend->knownRooms = {QStringLiteral("!wall:example.org"), QStringLiteral("!gone:x"), QStringLiteral("!a:x"),
                           QStringLiteral("!b:x"), QStringLiteral("!c:x"), QStringLiteral("!d:x")};
    backend->roomsWithHistory = {QStringLiteral("!wall:example.org"), QStringLiteral("!a:x"), QStringLiteral("!b:x"),
                                 QStringLiteral("!c:x"), QStringLiteral("!d:x")};
    const std::size_t syncs = backend->syncs.size();
    FeedNotifier::launch(feed->fetchCommentsForPost(QStringLiteral("$p"), QStringLiteral(" !wall:example.org ")));
    ASSERT_EQ(backend->historyRequests.size(), 4);
    EXPECT_EQ(backend->historyRequests.first(), QStringLiteral("!wall:example.org:60"));
    EXPECT_EQ(backend->historyRequests.count(QStringLiteral("!wall:example.org:60")), 1);
    EXPECT_EQ(backend->syncs.size(), syncs + 1);
}

// The second lookup uses a comment's id: the backend answers with the post it belongs to and says
// which comment was meant. The post is added beside the held one, and its comments are asked for
// in its own room.
TEST_F(FeedNotifierTest, APostLoadedByIdJoinsTheStateOnceAndItsCommentsAreFetched)
{
    startAs(userA);
    settle(*backend);
    feed->changeState({.posts = QList<PostDto>{at.post("$held", userB, "h", 1'000)}});
    const ResolvedSocialPost held = testing::awaitTask(feed->ensurePostLoaded(QStringLiteral(" $held ")));
    ASSERT_TRUE(held.post);
    EXPECT_EQ(held.post->id(), QStringLiteral("$held"));
    EXPECT_TRUE(backend->resolvedIds.isEmpty()) << "a post of the state is not asked for";

    backend->resolved = {.post = at.post("$found", userB, "f", 0), .resolvedCommentId = QStringLiteral("$c")};
    backend->roomsWithHistory = {QStringLiteral("!wall:example.org")};
    const ResolvedSocialPost found = testing::awaitTask(feed->ensurePostLoaded(QStringLiteral("$c")));
    EXPECT_EQ(found.resolvedCommentId, QStringLiteral("$c"));
    EXPECT_EQ(idsOf(state().posts), QStringList({"$found", "$held"}));
    EXPECT_EQ(backend->historyRequests, QStringList{"!wall:example.org:60"}) << "the found post's own room";
    EXPECT_EQ(testing::awaitTask(feed->ensurePostLoaded(QStringLiteral("  "))).post, std::nullopt);
}

// The detail is read before its post exists, then has to change through the same reference when
// the state does.
TEST_F(FeedNotifierTest, ThePostDetailFollowsTheState)
{
    platform::ProviderContainer container;
    auto holder = std::make_unique<FeedNotifier>(backend);
    // The reference is taken before the pointer moves into the container. The object itself does
    // not move, so it stays valid while the container lives.
    FeedNotifier& held = *holder;
    container.override(feedProvider, std::move(holder));
    auto& detail = container.read(postDetailProvider(QStringLiteral("$later")));
    EXPECT_EQ(detail.value(), std::nullopt);
    held.setState(FeedState{.posts = {at.post("$other", userB, "o"), at.post("$later", userB, "l")}});
    ASSERT_TRUE(detail.value());
    EXPECT_EQ(detail.value()->content(), QStringLiteral("l"));
}

} // namespace
} // namespace tessaly::core
