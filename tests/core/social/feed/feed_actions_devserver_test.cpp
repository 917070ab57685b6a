/*
 * Drives the feed against a live homeserver and checks each result twice: in the feed's own state,
 * and as the server or a second account holds it. The room tests run once in a clear and once in
 * an encrypted room, where a peer client reads back the events our account sent. The account tests
 * compare the state with the account data on the server. Actions are awaited before their state is
 * read, while reactions are polled for, because those calls return no task.
 */
#include "core/social/feed/feed_device_cache.h"
#include "tests/core/social/feed/feed_devserver_fixture.h"
#include "tests/core/social/social_reaction_room.h"

namespace tessaly::core {
namespace {

// The feed's actions in a group room shared with a matrix-nio colleague, clear or encrypted.
using FeedActionsDevserverTest = LiveFeedTest<SocialReactionRoomTest>;

TEST_P(FeedActionsDevserverTest, PostCommentReactionsAndVoteReachTheColleague)
{
    const QString room = QString::fromStdString(room_);
    // The poll, the group name and the room id travel in one options value. With a target room
    // set, the post goes into that group room, which is why its roomId must equal room below.
    awaitTask(feed().createPost(QStringLiteral("Họp lúc 9h?"), true,
                                {.pollData = SocialPollData({.question = QStringLiteral("Giờ nào?"),
                                                             .options = {QStringLiteral("9h"), QStringLiteral("10h")}}),
                                 .targetGroupName = QStringLiteral("Nhóm dự án"),
                                 .targetGroupRoomId = room}));
    // front() on an empty list is undefined, so the test has to stop here instead of going on
    // after a failed check.
    ASSERT_FALSE(feed().state().posts.isEmpty());
    const PostDto post = feed().state().posts.front();
    // Matrix event ids begin with a dollar sign, so this shows the post carries the id the
    // homeserver gave it and not a local placeholder. The comment, reactions and vote below all
    // refer to that id.
    ASSERT_TRUE(post.id().startsWith(u'$'));
    EXPECT_EQ(post.roomId(), room);
    const Json posts = ownEventsReadByPeer("app.social.post", 1);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].value("event_id", ""), post.id().toStdString());
    EXPECT_EQ(posts[0]["content"].value("body", ""), "Họp lúc 9h?");

    // The blanks around the text are there to be trimmed: the colleague must read the comment
    // without them, while the post id links it to its post.
    awaitTask(feed().addComment(post.id(), QStringLiteral(" Tôi tham gia ")));
    const QList<PostComment> comments = feed().state().commentsByPost.value(post.id());
    ASSERT_EQ(comments.size(), 1);
    EXPECT_TRUE(comments.front().id().startsWith(u'$')) << comments.front().id().toStdString();
    const Json sentComments = ownEventsReadByPeer("app.social.comment", 1);
    ASSERT_EQ(sentComments.size(), 1u);
    EXPECT_EQ(sentComments[0].value("event_id", ""), comments.front().id().toStdString());
    EXPECT_EQ(sentComments[0]["content"].value("post_id", ""), post.id().toStdString());
    EXPECT_EQ(sentComments[0]["content"].value("content", ""), "Tôi tham gia");

    // A changed reaction leaves only the new one live, so every client counts that one.
    const QString love = reactionEmoji(ReactionType::love), like = reactionEmoji(ReactionType::like);
    // reactPost gives nothing to await, so awaitOwnKeys has to see love in place before like is
    // sent. Without that wait the two could overlap and the event counts below would no longer be
    // certain.
    feed().reactPost(post.id(), ReactionType::love);
    awaitOwnKeys(post.id(), {love});
    feed().reactPost(post.id(), ReactionType::like);
    awaitOwnKeys(post.id(), {like});
    awaitTask(feed().votePoll(post.id(), 1));
    // A vote is a reaction with a key of its own. It must stand beside like, since replacing it
    // would lose the user's reaction to the post.
    awaitOwnKeys(post.id(), {like, MatrixSocialService::buildPollVoteKey(1)});
    EXPECT_TRUE(feed().state().posts.front().pollData()->hasUserVotedOption(1, QString::fromStdString(own_)));

    // Three reactions were sent in all: love, like and the vote. The colleague still lists love
    // here although it was withdrawn, so the order of the keys shows the order of sending.
    const Json reactions = ownEventsReadByPeer("m.reaction", 3);
    QStringList keys;
    for (const Json& reaction : reactions)
        keys << QString::fromStdString(reaction.value("/content/m.relates_to/key"_json_pointer, ""));
    EXPECT_EQ(keys, (QStringList{love, like, MatrixSocialService::buildPollVoteKey(1)}));
    // The single redaction is the one that took love back; neither the vote nor the first reaction
    // may cause another.
    EXPECT_EQ(ownEventsReadByPeer("m.room.redaction", 1).size(), 1u);
}

TEST_P(FeedActionsDevserverTest, AStoryReplyReachesItsAuthorAsADirectMessage)
{
    // The colleague publishes the story, so the reply has another user as its author and takes the
    // direct message path.
    const QString story = peerSends("app.social.story", {{"msgtype", "m.text"}, {"body", "Biển"}, {"caption", "Biển"},
                                                         {"media_url", "gradient:1"}});
    // The colleague is in the direct chat before the reply goes, so an encrypted one is his to read.
    const QString direct = awaitTask(rooms().createDM(QString::fromStdString(peerId_)));
    ASSERT_TRUE(testing::ok(peer_.run({{"command", "join"}, {"room_id", direct.toStdString()}})));
    // Our client learns of the join only through its own sync. Until then the room or the member
    // entry may be null, so both are checked before the membership is read.
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
        const auto dm = client().getRoomById(direct.toStdString());
        return dm && dm->memberState(peerId_) && dm->memberState(peerId_)->content.value("membership", "") == "join";
    }));

    const StoryItem item{.id = story, .authorId = QString::fromStdString(peerId_), .caption = QStringLiteral("Biển")};
    awaitTask(feed().replyToStory(item, QStringLiteral(" Đẹp quá ")));
    // The message quotes the story's caption and then gives the reply on its own line, with the
    // outer blanks of the typed text removed.
    EXPECT_TRUE(testing::ok(peer_.run({{"command", "expect"},
                                       {"room_id", direct.toStdString()},
                                       {"sender", own_},
                                       {"body", "📸 Đã phản hồi Tin 24h của bạn \"Biển\":\nĐẹp quá"},
                                       {"timeout", testing::kAwaitCeilingSeconds}})));
    // A reply also leaves a heart on the story itself, in the room where the story was posted.
    awaitOwnKeys(story, {QStringLiteral("❤️")});
}

TEST_P(FeedActionsDevserverTest, AnEditTheHomeserverRefusesLeavesThePostAsItWas)
{
    const QString room = QString::fromStdString(room_);
    awaitTask(feed().createPost(QStringLiteral("Họp lúc 9h"), true,
                                {.targetGroupName = QStringLiteral("Nhóm dự án"), .targetGroupRoomId = room}));
    ASSERT_FALSE(feed().state().posts.isEmpty());
    const PostDto before = feed().state().posts.front();
    // The colleague now runs the room, and posting in it takes his level.
    awaitTask(client().api()->sendStateEvent(room_, "m.room.power_levels", "",
                                             {{"users", {{own_, 50}, {peerId_, 100}}}, {"events_default", 100}}));
    std::optional<QString> refusal;
    try {
        awaitTask(feed().editPost(before.id(), QStringLiteral("Họp lúc 10h"), {}, {}, {}));
    } catch (const std::exception& error) {
        refusal = QString::fromUtf8(error.what());
    }
    ASSERT_TRUE(refusal) << "the edit was taken";
    // Compared before the refresh, so that a change shown early and not taken back would be seen
    // here.
    EXPECT_EQ(feed().state().posts.front(), before) << refusal->toStdString();
    // The refresh then shows that the server's copy gives the same unedited post.
    awaitTask(feed().refresh());
    ASSERT_FALSE(feed().state().posts.isEmpty());
    EXPECT_EQ(feed().state().posts.front().id(), before.id());
    EXPECT_EQ(feed().state().posts.front().content(), QStringLiteral("Họp lúc 9h"));
    EXPECT_FALSE(feed().state().posts.front().isEdited());
}

// The bool parameter picks the room kind, and the lambda turns it into the test name's suffix:
// true gives encrypted, false gives clear.
INSTANTIATE_TEST_SUITE_P(ClearAndEncrypted, FeedActionsDevserverTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "encrypted" : "clear"; });

// The feed's account-wide choices, read back by matrix-nio signed in as our account.
using FeedChoicesDevserverTest = LiveFeedTest<SocialDevserverTest>;

TEST_F(FeedChoicesDevserverTest, LeavingTheCompanyFeedStaysLeftAfterARefreshAndARestart)
{
    FeedNotifier& feed = this->feed();
    awaitTask(feed.joinPublicCompanyFeed());
    EXPECT_TRUE(feed.state().isPublicFeedJoined);
    EXPECT_TRUE(feed.state().isOptInDismissed);
    // The fallback is the opposite of the expected value, so a missing key fails the check. The
    // read after leaving uses true for the same reason.
    EXPECT_EQ(serverAccountData("im.veska.social.preferences").value("is_public_feed_joined", false), true);

    awaitTask(feed.leavePublicCompanyFeed());
    EXPECT_FALSE(feed.state().isPublicFeedJoined);
    // A refresh reads the feed anew and must not bring back the membership that was just left.
    awaitTask(feed.refresh());
    EXPECT_FALSE(feed.state().isPublicFeedJoined);
    EXPECT_FALSE(feed.state().isLoading);
    EXPECT_EQ(serverAccountData("im.veska.social.preferences").value("is_public_feed_joined", true), false);

    // A new holder over the same preferences, as after a restart of the app.
    FeedNotifier& restarted = startFeed();
    EXPECT_FALSE(restarted.state().isPublicFeedJoined);
    EXPECT_TRUE(restarted.state().isOptInDismissed) << "the banner stays dismissed";
    awaitTask(restarted.refresh());
    EXPECT_FALSE(restarted.state().isPublicFeedJoined);
}

TEST_F(FeedChoicesDevserverTest, AFollowIsRecordedAndShownInTheFeed)
{
    // A unique name keeps this account apart from those of earlier runs on the same homeserver.
    const QString colleague = QString::fromStdString(testing::uniqueLocalpart("binh"));
    const std::optional<std::string> colleagueId =
        testing::registerDevserverAccount(server_.url(), colleague.toStdString(), kPassword);
    ASSERT_TRUE(colleagueId);
    FeedNotifier& feed = this->feed();
    awaitTask(feed.followUser(QString::fromStdString(*colleagueId)));
    EXPECT_EQ(feed.state().followingUserIds, QStringList{QString::fromStdString(*colleagueId)});
    // The followed users are the keys of an object. If the entry is absent the fallback is an
    // empty object, which fails here but counts as not followed after the unfollow.
    EXPECT_TRUE(serverAccountData("app.social.following").value("following", Json::object()).contains(*colleagueId));

    awaitTask(feed.unfollowUser(QString::fromStdString(*colleagueId)));
    EXPECT_TRUE(feed.state().followingUserIds.isEmpty());
    EXPECT_FALSE(serverAccountData("app.social.following").value("following", Json::object()).contains(*colleagueId));
}

} // namespace
} // namespace tessaly::core
