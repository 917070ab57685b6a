/*
 * Runs the feed's actions against a backend that records each call, refuses the ones a test names
 * and leaves timeline syncs open until the test answers them. The first tests set a state
 * directly, run one action, then compare the new state with the recorded calls. The later ones
 * start the feed in SetUp, so that device entries are written and the first sync is already
 * answered. From there the number of syncs is part of what they check, so every sync must be
 * answered in turn.
 */
#include "tests/core/social/feed/feed_actions_fixture.h"

namespace tessaly::core {
namespace {

TEST_F(FeedActionsTest, NewPostsGoWhereTheirVisibilitySays)
{
    struct Case {
        const char* name;
        bool isPublic;
        FeedNotifier::PostOptions options;
        PostVisibility visibility;
        std::optional<QString> roomId;
        QString askedRoom; // the own room asked for, if any
    };
    // Each row pairs the inputs with the visibility, room and own-room request they must lead to.
    // In the wall row isPublic is false and yet the post is PUBLIC, because a target room decides
    // over the flag. Its room id has blanks around it and must come out as !wall:x.
    const Case cases[] = {
        {"private", false, {}, PostVisibility::ONLY_ME, std::nullopt, QString()},
        {"friends", true, {.visibility = QStringLiteral("FRIENDS")}, PostVisibility::CLOSE_FRIENDS,
         QStringLiteral("!own-public:example.org"), QStringLiteral("ownSocialRoom friends")},
        {"public", true, {}, PostVisibility::PUBLIC, QStringLiteral("!own-public:example.org"),
         QStringLiteral("ownSocialRoom public")},
        {"wall", false, {.targetGroupName = QStringLiteral("Kế toán"), .targetGroupRoomId = QStringLiteral(" !wall:x ")},
         PostVisibility::PUBLIC, QStringLiteral("!wall:x"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // State and calls are emptied for each row, since the backend gives every post the same id
        // and an earlier row's room request would satisfy a later check.
        feed->setState({});
        backend->calls.clear();
        testing::awaitTask(feed->createPost(QStringLiteral("Chào #tết"), c.isPublic, c.options));
        const PostDto created = post(QStringLiteral("$published"));
        EXPECT_EQ(created.visibility(), c.visibility);
        EXPECT_EQ(created.roomId(), c.roomId);
        // Only the wall row has a group id, and it is the trimmed room id, not the text passed in.
        EXPECT_EQ(created.groupId(), c.options.targetGroupRoomId ? std::optional(QStringLiteral("!wall:x")) : std::nullopt);
        // Asking for either own room counts here, so the private and wall rows prove that neither
        // was requested. The next check then tells the friends room from the public one.
        EXPECT_EQ(backend->calls.contains(QStringLiteral("ownSocialRoom friends"))
                      || backend->calls.contains(QStringLiteral("ownSocialRoom public")),
                  !c.askedRoom.isEmpty());
        if (!c.askedRoom.isEmpty()) {
            EXPECT_TRUE(backend->calls.contains(c.askedRoom));
        }
        // The visibility sent to the service must match the one shown, or others would see the
        // post differently from its author.
        EXPECT_EQ(backend->publications.back().visibility, c.visibility);
    }
}

TEST_F(FeedActionsTest, ANewPostCarriesItsFeelingTagsAndAuthor)
{
    feed->setState(FeedState{}.copyWith({.posts = QList<PostDto>{at.post(QStringLiteral("$old"), kFeedOther,
                                                                         QStringLiteral("Cũ"), 60'000)}}));
    // The text is only blanks, so the feeling becomes the content, both on the post and in what is
    // published. No media types are given, and each of the two files is taken as an image.
    testing::awaitTask(feed->createPost(QStringLiteral("  "), true,
                                        {.feeling = QStringLiteral("📅 Tổ chức sự kiện"),
                                         .mediaUrls = {QStringLiteral("mxc://x/1"), QStringLiteral("mxc://x/2")}}));
    // The new post goes in front of the one already held.
    EXPECT_EQ(idsOf(state().posts), (QStringList{QStringLiteral("$published"), QStringLiteral("$old")}));
    const PostDto created = post(QStringLiteral("$published"));
    EXPECT_EQ(created.content(), QStringLiteral("📅 Tổ chức sự kiện"));
    EXPECT_EQ(backend->publications.back().content, QStringLiteral("📅 Tổ chức sự kiện"));
    EXPECT_EQ(created.mediaTypes(), (QStringList{QStringLiteral("image"), QStringLiteral("image")}));
    EXPECT_EQ(created.author().displayName(), QStringLiteral("An Nguyễn"));
    EXPECT_EQ(created.author().matrixId(), kFeedMe);
    EXPECT_EQ(created.viewsCount(), 1);

    // Three tags are written but two are sent: the repeated #Tết is dropped, the underscore and
    // digits stay in the second tag, and the order of first appearance is kept.
    testing::awaitTask(feed->createPost(QStringLiteral("Vui #Tết và #tết_2027 #Tết"), true));
    EXPECT_EQ(backend->publications.back().hashtags, (QStringList{QStringLiteral("#Tết"), QStringLiteral("#tết_2027")}));

    // Nothing shows before the service published it.
    backend->refusals.insert(QStringLiteral("publishPost"), QStringLiteral("Không đăng được"));
    // The whole state is compared, so a refused post may leave no trace at all, neither an entry
    // nor a loading flag.
    const FeedState before = state();
    EXPECT_EQ(refusal(feed->createPost(QStringLiteral("Không tới"), true)), QStringLiteral("Không đăng được"));
    EXPECT_EQ(state(), before);
}

TEST_F(FeedActionsTest, StoriesArePublishedRepliedToAndViewed)
{
    // The first story already has the id that the backend hands out for a new one. Publishing must
    // therefore replace it: the count stays at two and the new media and time are shown.
    feed->setState(FeedState{}.copyWith({.stories = QList<StoryItem>{at.story(QStringLiteral("$story-event"), kFeedMe, 5000),
                                                                     at.story(QStringLiteral("$other"), kFeedOther)}}));
    testing::awaitTask(feed->createStory(QStringLiteral("Biển"), QStringLiteral("mxc://x/sea")));
    ASSERT_EQ(state().stories.size(), 2);
    const StoryItem created = state().stories.value(0);
    EXPECT_EQ(created.id, QStringLiteral("$story-event"));
    EXPECT_EQ(created.mediaUrl, QStringLiteral("mxc://x/sea"));
    EXPECT_EQ(created.authorName, QStringLiteral("An Nguyễn"));
    EXPECT_TRUE(created.isMe);
    // The time comes from the backend's clock, so it can be compared exactly.
    EXPECT_EQ(created.createdAt, MicroDateTime(backend->clock));

    feed->markStoryAsViewed(QStringLiteral("$other"));
    EXPECT_TRUE(state().stories.value(1).isViewed);

    backend->calls.clear();
    // A reply to one's own story sends the heart alone. The full call list is compared, so opening
    // a chat with oneself would fail.
    testing::awaitTask(feed->replyToStory(created, QStringLiteral("Đẹp")));
    EXPECT_EQ(backend->calls, QStringList{QStringLiteral("sendReaction add ❤️ $story-event")});

    backend->calls.clear();
    StoryItem theirs = state().stories.value(1);
    // Caption and reply both have outer blanks, which must be gone from the message while the
    // quotes and the line break stay. The order is checked too: heart, then chat, then text.
    theirs.caption = QStringLiteral(" Hoàng hôn ");
    testing::awaitTask(feed->replyToStory(theirs, QStringLiteral("  Tuyệt vời ")));
    EXPECT_EQ(backend->calls,
              (QStringList{QStringLiteral("sendReaction add ❤️ $other"), QStringLiteral("directChatWith @binh:example.org"),
                           QStringLiteral("sendText !dm:example.org 📸 Đã phản hồi Tin 24h của bạn \"Hoàng hôn\":\nTuyệt vời")}));

    // An empty user id stands for no signed-in user, and publishing has to fail with a message
    // that can be shown.
    backend->userId.clear();
    EXPECT_EQ(refusal(feed->createStory(std::nullopt, QStringLiteral("gradient:1"))),
              QStringLiteral("Người dùng chưa đăng nhập Matrix."));
}

TEST_F(FeedActionsTest, NotificationsAreMarkedReadByTheReadIds)
{
    // Builds a notification from the three fields that matter here: its id, the post it belongs to
    // and its read flag.
    const auto item = [](const char* id, const char* postId, bool read) {
        return SocialNotificationItem({.id = QString::fromLatin1(id), .postId = QString::fromLatin1(postId),
                                       .type = QStringLiteral("comment"), .isRead = read});
    };
    feed->setState(FeedState{}.copyWith({.notifications = QList<SocialNotificationItem>{item("n1", "$p", false),
                                                                                          item("n2", "$q", true),
                                                                                          item("n3", "$q", false)},
                                         .readNotificationIds = QStringList{QStringLiteral("old")}}));
    // Of the two items for $q only n3 is unread, so only n3 is added. n1 belongs to another post,
    // and the ids held before stay in front.
    feed->markPostNotificationsAsRead(QStringLiteral("$q"));
    EXPECT_EQ(state().readNotificationIds, (QStringList{QStringLiteral("old"), QStringLiteral("n3")}));

    // Flagged read already: nothing to do, even though n2 is not among the read ids.
    const FeedState before = state();
    feed->setState(before.copyWith({.notifications = QList<SocialNotificationItem>{item("n2", "$q", true)}}));
    feed->markPostNotificationsAsRead(QStringLiteral("$q"));
    EXPECT_FALSE(state().readNotificationIds.contains(QStringLiteral("n2")));

    // Goes back to the three items and the read ids old and n3, so that the next action starts
    // from a known list.
    feed->setState(before);
    feed->markAllNotificationsAsRead();
    EXPECT_EQ(state().unreadNotificationsCount(), 0);
    // Marking all goes by the ids and not by the flag: n2 was flagged read but was missing from
    // the list, so it is added now. n3 is already there and is not added twice.
    EXPECT_EQ(state().readNotificationIds,
              (QStringList{QStringLiteral("old"), QStringLiteral("n3"), QStringLiteral("n1"), QStringLiteral("n2")}));
}

TEST_F(FeedActionsTest, FiltersTakeAnyTextAndSortModesOnlyTheirTwo)
{
    feed->setFilter(QStringLiteral("WHATEVER"));
    EXPECT_EQ(state().currentFilter, QStringLiteral("WHATEVER"));
    // RANKED is taken and POPULAR is ignored, so the mode stays at RANKED, whereas a filter is
    // stored whatever its text.
    feed->setSortMode(QStringLiteral("RANKED"));
    feed->setSortMode(QStringLiteral("POPULAR"));
    EXPECT_EQ(state().sortMode, QStringLiteral("RANKED"));
}

TEST_F(FeedActionsTest, SavingAPostTheFeedDoesNotHoldChangesNothing)
{
    // The call still returns true for an unknown post, so the result alone doesn't tell whether
    // anything was saved; the state and the calls do.
    EXPECT_TRUE(testing::awaitTask(feed->toggleSavePost(QStringLiteral("$nowhere"))));
    EXPECT_TRUE(state().savedPostIds.isEmpty());
    EXPECT_TRUE(backend->calls.isEmpty());
}

// Runs the action in the background and says when it ended, refused or not.
QCoro::Task<void> finished(QCoro::Task<void> action, bool* done)
{
    // The task is held by value, so it lives as long as this coroutine. A refusal is swallowed to
    // make sure done is set either way, which means a caller that needs the error text must use
    // refusal instead.
    try {
        co_await std::move(action);
    } catch (...) {
    }
    *done = true;
}

// Started as the signed-in user, so that the account's device entries are written; the test answers
// each timeline sync.
class StartedFeedActionsTest : public FeedActionsTest {
protected:
    void SetUp() override
    {
        feed->start();
        // The first sync has to be open before it can be answered, and loading has to end before a
        // test begins. Each test therefore starts with one sync counted.
        ASSERT_TRUE(testing::runUntil([&] { return backend->syncs.size() == 1; }));
        backend->answerSync({});
        ASSERT_TRUE(testing::runUntil([&] { return !state().isLoading; }));
    }
    std::optional<bool> stored(const QString& base) const
    {
        // An entry that was never written reads as nullopt, which the tests keep apart from a
        // stored false.
        return FeedDeviceCache::readBool(feed->_keyForCurrentUser(base).value());
    }
    // Runs the action, answering the one sync it asks for.
    void runAnsweringSync(const std::function<QCoro::Task<void>()>& action)
    {
        // The count is taken before the action starts, so the helper works however many syncs came
        // earlier.
        const std::size_t before = backend->syncs.size();
        bool done = false;
        FeedNotifier::launch(finished(action(), &done));
        // Waiting for done as well keeps an action that ends without a sync from hanging here; the
        // count at the end then reports it.
        ASSERT_TRUE(testing::runUntil([&] { return done || backend->syncs.size() > before; }));
        backend->answerSync({});
        ASSERT_TRUE(testing::runUntil([&] { return done; }));
        // Exactly one sync per action: a second one would be left open and upset the counts of the
        // steps that follow.
        EXPECT_EQ(backend->syncs.size(), before + 1);
    }
};

TEST_F(StartedFeedActionsTest, JoiningTheCompanyFeedEndsLoadingOnEveryWayOut)
{
    // A join can fail in two ways. Here the service answers no and the feed supplies its own
    // message; in the next step the call throws and its text is passed on. Both have to end
    // loading.
    backend->joinSucceeds = false;
    EXPECT_EQ(refusal(feed->joinPublicCompanyFeed()), QStringLiteral("Không thể tham gia Bảng tin Nội bộ Orvex."));
    EXPECT_FALSE(state().isLoading);
    EXPECT_FALSE(state().isPublicFeedJoined);

    backend->refusals.insert(QStringLiteral("joinPublicCompanyFeed"), QStringLiteral("Mất kết nối"));
    EXPECT_EQ(refusal(feed->joinPublicCompanyFeed()), QStringLiteral("Mất kết nối"));
    EXPECT_FALSE(state().isLoading);
    // Neither failure may write the choice to the device, and neither starts a sync, so the count
    // is still the one from SetUp.
    EXPECT_EQ(stored(feed_cache_key::publicFeedJoined), std::nullopt);
    EXPECT_EQ(backend->syncs.size(), 1u);

    backend->refusals.clear();
    backend->joinSucceeds = true;
    runAnsweringSync([&] { return feed->joinPublicCompanyFeed(); });
    EXPECT_FALSE(state().isLoading);
    EXPECT_TRUE(state().isPublicFeedJoined);
    EXPECT_TRUE(state().isOptInDismissed);
    EXPECT_EQ(stored(feed_cache_key::publicFeedJoined), true);
    // Joining also settles the banner, so its dismissal is stored next to the membership.
    EXPECT_EQ(stored(feed_cache_key::optInBanner), true);
}

TEST_F(StartedFeedActionsTest, LeavingStaysLeftWhenTheServiceFails)
{
    // Sets the joined flag directly, so that leaving has something to change without a join and
    // its extra sync.
    feed->changeState({.isPublicFeedJoined = true});
    backend->refusals.insert(QStringLiteral("leavePublicCompanyFeed"), QStringLiteral("Mất kết nối"));
    // Although the service refuses, the feed still syncs, shows the feed as left and stores false.
    // This helper drops any error, so only the outcome is checked here.
    runAnsweringSync([&] { return feed->leavePublicCompanyFeed(); });
    EXPECT_FALSE(state().isLoading);
    EXPECT_FALSE(state().isPublicFeedJoined);
    EXPECT_EQ(stored(feed_cache_key::publicFeedJoined), false);
}

TEST_F(StartedFeedActionsTest, RelationsAndWallsEndInARefresh)
{
    runAnsweringSync([&] { return feed->followUser(kFeedOther); });
    EXPECT_EQ(state().followingUserIds, QStringList{kFeedOther});

    runAnsweringSync([&] { return feed->syncGroupWall(QStringLiteral("!wall:example.org")); });
    EXPECT_TRUE(backend->calls.contains(QStringLiteral("loadRoomHistory !wall:example.org")));

    // Another user's wall, loaded while a sync runs: the feed syncs once more after it.
    FeedNotifier::launch(feed->refresh());
    // Checked without running the event loop, so refresh must ask for its sync before it first
    // suspends.
    ASSERT_EQ(backend->unansweredSyncs(), 1);
    bool loaded = false;
    FeedNotifier::launch(finished(feed->syncUserWall(kFeedOther), &loaded));
    EXPECT_TRUE(backend->calls.contains(QStringLiteral("loadUserWall @binh:example.org")));
    // Answering the running sync does not finish the wall load: a further sync must open, since
    // the first began before the wall was loaded.
    backend->answerSync({});
    ASSERT_TRUE(testing::runUntil([&] { return backend->unansweredSyncs() == 1; }));
    backend->answerSync({});
    ASSERT_TRUE(testing::runUntil([&] { return loaded && !state().isLoading; }));
    // One sync from SetUp, one for the follow, one for the group wall, one for the refresh and one
    // after the user's wall make five.
    EXPECT_EQ(backend->syncs.size(), 5u);

    // A refused relation changes nothing and asks for no sync.
    backend->refusals.insert(QStringLiteral("connectFriend"), QStringLiteral("Không kết nối được"));
    EXPECT_EQ(refusal(feed->connectFriend(kFeedOther)), QStringLiteral("Không kết nối được"));
    EXPECT_TRUE(state().connectedFriendIds.isEmpty());
    EXPECT_EQ(backend->syncs.size(), 5u);

    // One that stopped half way fails and shows what the service holds by then.
    backend->friends = {kFeedOther};
    backend->refusals.insert(QStringLiteral("disconnectFriend"), QStringLiteral("Chưa hoàn tất"));
    EXPECT_EQ(refusal(feed->disconnectFriend(kFeedOther)), QStringLiteral("Chưa hoàn tất"));
    EXPECT_EQ(state().connectedFriendIds, QStringList{kFeedOther});
    EXPECT_EQ(backend->syncs.size(), 5u);
}

} // namespace
} // namespace tessaly::core
