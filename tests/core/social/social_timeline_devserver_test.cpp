/*
 * Checks the social timeline end to end: a second account sends events into shared rooms, our
 * client stores them from its sync, and the tests compare what syncTimeline returns with what was
 * sent. In the usual path step and annotation build a plan, peerPlays sends it and gives back one
 * id per entry, and syncedAfter waits for the last id before it reads the timeline. Posts,
 * comments and notifications are then matched against those ids. The service and its settings are
 * shared by the whole process, so a test puts settings and account data in place before the sync
 * that has to see them.
 */
#include "platform/matrix/matrix_store.h"
#include "core/utils/debug_console.h"
#include "core/veska/json_fields.h"
#include "platform/matrix/client_encryption.h"
#include "tests/core/social/social_governance_fixture.h"
#include "tests/core/social/social_nio_friend_fixture.h"
#include "tests/core/social/social_timeline_reads.h"

namespace tessaly::core {
namespace {

// Builds one entry of the plan given to peerPlays. The entry names its own room, so a single plan
// can write to several rooms in a fixed order.
Json step(const QString& room, const char* type, Json content)
{
    return {{"room", room.toStdString()}, {"type", type}, {"content", std::move(content)}};
}

// The caller's extra fields stay beside the relation, which is how a test adds post_id or
// comment_id. An m.relates_to already in extra would be overwritten.
Json annotation(const QString& room, const char* target, const char* key, Json extra = Json::object())
{
    extra["m.relates_to"] = {{"rel_type", "m.annotation"}, {"event_id", target}, {"key", key}};
    return step(room, "m.reaction", extra);
}

using testing::findPost;

// Flattens each notification to type>post>comment so that whole lists compare in one assertion.
// Without a comment the last part is empty and the text ends in '>', as in "reaction>$id>". The
// order of the data is kept.
QStringList notificationsOf(const MatrixSocialTimelineData& data)
{
    QStringList kinds;
    for (const SocialNotificationItem& n : data.notifications)
        kinds << n.type() + u'>' + n.postId() + u'>' + n.commentId().value_or(QString());
    return kinds;
}

// Waits until our client stored the event, then reads the timeline as a refresh does: a burst of events
// reaches the client as a limited sync, and only the history request fills what came before.
MatrixSocialTimelineData syncedAfter(const QString& room, const QString& lastEventId)
{
    platform::matrix::MatrixClient& client = MatrixService::instance().client();
    // EXPECT is used because gtest's ASSERT macros need a function returning void. After a timeout
    // the test is marked as failed, but the timeline is still read and returned.
    EXPECT_TRUE(testing::waitUntil(&client, &platform::matrix::MatrixClient::synced, [&] {
        return client.database().event(room.toStdString(), lastEventId.toStdString()).has_value();
    }));
    // The argument true asks the rooms for history. A plain syncTimeline() sends no such request,
    // as the test with the ten walls checks, so events cut off by a limited sync could be absent
    // from the result.
    return testing::awaitTask(MatrixSocialService::instance().syncTimeline(true));
}

using SocialTimelineDevserverTest = SocialActionsDevserverTest;

// One post takes every kind of interaction, so the counts also prove that the kinds do not leak
// into each other: votes and answers are no likes, and edits or profile likes are no comments.
TEST_F(SocialTimelineDevserverTest, AColleaguesCommentsReactionsVotesAnswersAndStoryShowOnOurWall)
{
    const QString wall = QString::fromStdString(ensureRoom("public"));
    ASSERT_FALSE(wall.isEmpty());
    // The post carries an event and a poll at once, so that both the vote and the answer in the
    // plan have something to land on.
    const PostDto ours = awaitTask(social().publishPost({
        .content = QStringLiteral("Tiệc cuối năm"),
        .eventData = SocialEventData({.title = QStringLiteral("Tiệc"), .dateIso = QStringLiteral("2026-12-30")}),
        .pollData = SocialPollData({.question = QStringLiteral("Món chính?"), .options = {QStringLiteral("Lẩu"), QStringLiteral("Nướng")}}),
    }));
    // Matrix event ids begin with '$', so this shows that the homeserver took the post. Without a
    // real event id the relations in the plan would point at nothing.
    ASSERT_TRUE(ours.id().startsWith(u'$'));
    // The comment has to exist before the plan is built, because entries 2 and 6 name its id as
    // their target. A failed send gives an empty text, which the next assertion stops.
    const QString ourComment =
        awaitTask(social().addComment(ours.id(), std::nullopt, wall, QStringLiteral("Mọi người góp ý nhé"))).value_or(QString());
    ASSERT_TRUE(ourComment.startsWith(u'$'));
    const std::string post = ours.id().toStdString();
    const std::string comment = ourComment.toStdString();

    // The numbers in the notes below are positions in this array and also the indexes into ids
    // later on. An entry put in the middle shifts all of those.
    const Json plan = Json::array({
        // 0: a comment in the current form; 1: one in the old nested form. The wall lets members send
        // comments, reactions and encrypted events only.
        step(wall, "app.social.comment", {{"body", "Hay quá"}, {"content", "Hay quá"}, {"post_id", post},
                                          {"m.relates_to", {{"rel_type", "m.thread"}, {"event_id", post}}}}),
        step(wall, "app.social.comment", {{"body", "Đồng ý"}, {"im.veska.comment", {{"content", "Đồng ý"}, {"post_id", post}}}}),
        // 2: a reply to our comment; 3: a comment naming us.
        step(wall, "app.social.comment", {{"body", "Góp ý đây"}, {"content", "Góp ý đây"}, {"post_id", post},
                                          {"m.relates_to", {{"event_id", post}, {"m.in_reply_to", {{"event_id", comment}}}}}}),
        step(wall, "app.social.comment", {{"body", "nhờ " + own.toStdString()}, {"content", "nhờ " + own.toStdString()},
                                          {"post_id", post}, {"m.relates_to", {{"event_id", post}}}}),
        // 4, 5: two reactions on the post, of which the older counts; 6: one on our comment.
        annotation(wall, post.c_str(), "❤️", {{"post_id", post}}),
        annotation(wall, post.c_str(), "😂", {{"post_id", post}}),
        annotation(wall, comment.c_str(), "👍", {{"post_id", post}, {"comment_id", comment}}),
        // 7: a vote for the second option; 8: an answer to the event.
        annotation(wall, post.c_str(), "📊_opt_1", {{"post_id", post}}),
        annotation(wall, post.c_str(), "📅_rsvp_going", {{"post_id", post}}),
        // 9: a like of our profile, carried in a comment event.
        step(wall, "app.social.comment", {{"body", "♥"}, {"app.social.profile.like", {{"target_user_id", own.toStdString()}, {"liked", true}}}}),
        // 10: an edit of our post by the colleague; 11: a copy of our post under his name.
        step(wall, "app.social.comment", {{"body", "* sửa"}, {"m.new_content", {{"im.veska.post", {{"content", "Bị sửa"}}}}},
                                          {"m.relates_to", {{"rel_type", "m.replace"}, {"event_id", post}}}}),
        step(wall, "app.social.comment", {{"body", "Tiệc cuối năm"},
                                          {"im.veska.post", {{"content", "Tiệc cuối năm"}, {"origin_post_id", post}}}}),
    });
    // The plan has twelve entries, 0 to 11, and the checks below index into ids, so a short answer
    // has to end the test here.
    const QStringList ids = peerPlays({wall}, plan);
    ASSERT_EQ(ids.size(), 12);
    const MatrixSocialTimelineData data = syncedAfter(wall, ids.last());

    // The copy carried in another event type is no post here: the colleague may not post on our wall.
    ASSERT_EQ(data.posts.size(), 1);
    const PostDto& shown = data.posts.at(0);
    EXPECT_EQ(shown.id(), ours.id());
    EXPECT_EQ(shown.content(), QStringLiteral("Tiệc cuối năm"));
    // Entry 10 is a replacement sent by someone other than the author, so it must change neither
    // the text nor the edited mark.
    EXPECT_FALSE(shown.isEdited());
    // Four annotations by the colleague point at the post: two emoji, one vote and one answer. The
    // emoji count once for their one sender and the other two are no likes, which leaves 1.
    EXPECT_EQ(shown.likesCount(), 1);
    EXPECT_EQ(social().getPostReactors(ours.id()), (PostComment::ReactionsByUsers{{peerId, QStringLiteral("❤️")}}));
    ASSERT_TRUE(shown.pollData());
    // Options are numbered from zero: the key ending in _opt_1 is a vote for the second option,
    // stored under 1.
    EXPECT_EQ(shown.pollData()->votesByOption(), (VotesByOption{{1, {peerId}}}));
    ASSERT_TRUE(shown.eventData());
    EXPECT_EQ(shown.eventData()->goingUserIds(), QStringList{peerId});
    // Our own comment and entries 0 to 3 make five. Entries 9, 10 and 11 travel in the same event
    // type but hold a like, an edit and a post, so they must not raise the count.
    EXPECT_EQ(shown.commentsCount(), 5);

    // Oldest first; sends within one millisecond tie, and the order of ties is free.
    const QList<PostComment> list = data.commentsByPost.value(ours.id());
    QStringList comments;
    // Order is checked between neighbours with LE, so equal times pass, while ids and texts are
    // collected for a comparison that ignores order. The like from entry 6 must show on our
    // comment and not on the post.
    for (qsizetype i = 0; i < list.size(); ++i) {
        comments << list.at(i).id() + u':' + list.at(i).content();
        if (i > 0) {
            EXPECT_LE(list.at(i - 1).createdAt().dateTime(), list.at(i).createdAt().dateTime());
        }
        if (list.at(i).id() == ourComment) {
            EXPECT_EQ(list.at(i).likesCount(), 1);
        }
    }
    QStringList expectedComments = {ourComment + QStringLiteral(":Mọi người góp ý nhé"), ids[0] + QStringLiteral(":Hay quá"),
                                     ids[1] + QStringLiteral(":Đồng ý"), ids[2] + QStringLiteral(":Góp ý đây"),
                                     ids[3] + QStringLiteral(":nhờ ") + own};
    // Both lists are sorted by text, since the time order was already checked in the loop and ties
    // could otherwise fail the comparison.
    comments.sort();
    expectedComments.sort();
    EXPECT_EQ(comments, expectedComments);

    const QString p = ours.id();
    // Twelve events give eight notifications: the vote, the answer, the edit and the copy give
    // none. Both emoji reactions notify although only one counts as a like, hence the repeated
    // line. The profile like has no post, so its post id is built from the sender.
    QStringList expected = {
        QStringLiteral("profile_like>profile_like:") + peerId + u'>',
        QStringLiteral("comment_reaction>") + p + u'>' + ourComment,
        QStringLiteral("reaction>") + p + u'>',
        QStringLiteral("reaction>") + p + u'>',
        QStringLiteral("mention>") + p + u'>' + ids[3],
        QStringLiteral("reply>") + p + u'>' + ids[2],
        QStringLiteral("comment>") + p + u'>' + ids[1],
        QStringLiteral("comment>") + p + u'>' + ids[0],
    };
    // Sends within one millisecond tie; the order of ties is free.
    QStringList got = notificationsOf(data);
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
    // Notifications run from newest to oldest, the opposite of comments. Equal times are accepted.
    for (qsizetype i = 1; i < data.notifications.size(); ++i)
        EXPECT_GE(data.notifications.at(i - 1).createdAt(), data.notifications.at(i).createdAt());
}

// Sets removals that must work against one that must not: a listed takedown hides its post, while
// a redaction sent in another room leaves its target alone. A profile like that was taken back
// must leave no trace either.
TEST_F(SocialTimelineDevserverTest, RedactionsLikesTakedownsAndStoriesReadAsTheyShould)
{
    const QString wall = QString::fromStdString(ensureRoom("public"));
    ASSERT_FALSE(wall.isEmpty());
    const PostDto ours = awaitTask(social().publishPost({.content = QStringLiteral("Còn nguyên")}));
    const PostDto takenDown = awaitTask(social().publishPost({.content = QStringLiteral("Bị gỡ")}));
    const QString story = awaitTask(social().publishStory(QStringLiteral("Biển"), QStringLiteral("mxc://localhost/sea")));
    ASSERT_TRUE(story.startsWith(u'$'));
    // The organisation's old company feed, whose configuration an administrator set lists what was taken down.
    const QString feed = createRoom("Bảng tin công ty");
    // The list is sent by our own account, which the admin settings below name as an
    // administrator. The takedown depends on both.
    awaitTask(client().api()->sendStateEvent(feed.toStdString(), "app.social.admin.config", "",
                                             {{"takedown_ids", {takenDown.id().toStdString()}}}));
    // Copies both settings when it is constructed and writes them back when the scope ends, also
    // when an ASSERT returns early. It must be created before the first setter call, or it would
    // save the changed values and later tests would inherit them.
    struct SettingsBack {
        SocialNetworkSettings settings = MatrixSocialService::settings();
        SocialAdminSettings admins = MatrixSocialService::adminSettings();
        ~SettingsBack()
        {
            MatrixSocialService::setSettings(settings);
            MatrixSocialService::setAdminSettings(admins);
        }
    } back;
    MatrixSocialService::setAdminSettings({{}, {own}});
    // Starting from the saved settings keeps all other fields as they were; only the feed room
    // differs for this test.
    SocialNetworkSettings withFeed = back.settings;
    withFeed.legacyFeedRoomId = feed;
    MatrixSocialService::setSettings(withFeed);
    const std::string like = "app.social.profile.like";
    // The colleague names our post in a redaction in the feed, and likes our profile, then takes the like back.
    const QStringList ids = peerPlays({wall, feed}, Json::array({
        step(feed, "m.room.redaction", {{"redacts", ours.id().toStdString()}}),
        step(wall, "app.social.comment", {{"body", "♥"}, {like, {{"target_user_id", own.toStdString()}}}}),
        step(wall, "app.social.comment", {{"body", "♡"}, {like, {{"target_user_id", own.toStdString()}, {"liked", false}}}}),
        step(wall, "app.social.comment", {{"body", "Vẫn thấy"}, {"content", "Vẫn thấy"}, {"post_id", ours.id().toStdString()}}),
        step(wall, "app.social.comment", {{"body", "Đã gỡ"}, {"content", "Đã gỡ"}, {"post_id", takenDown.id().toStdString()}}),
    }));
    ASSERT_EQ(ids.size(), 5);
    // syncedAfter waits for an event of the wall alone, and the feed may arrive in a different
    // sync. Without this wait the redaction might not be stored yet, and the post would survive
    // for the wrong reason.
    ASSERT_TRUE(clientSees(feed, [&](const platform::matrix::Room&) {
        return client().database().event(feed.toStdString(), ids[0].toStdString()).has_value();
    }));
    const MatrixSocialTimelineData data = syncedAfter(wall, ids.last());

    QStringList posts;
    for (const PostDto& p : data.posts)
        posts << p.content();
    // The taken-down post is gone, while the one named by the redaction stays because that
    // redaction lies in the feed and the post lies on the wall.
    EXPECT_EQ(posts, QStringList{QStringLiteral("Còn nguyên")});
    EXPECT_EQ(data.commentsByPost.value(ours.id()).size(), 1);
    // The list is compared whole, so it also proves that the comment on the taken-down post and
    // the like that was withdrawn notify nobody.
    EXPECT_EQ(notificationsOf(data), QStringList{QStringLiteral("comment>") + ours.id() + u'>' + ids[3]});
    // The event with liked set to false came after the like from the same sender and cancels it,
    // so the count is 0 and not 1.
    EXPECT_EQ(social().getProfileLikesCount(own), 0);
    ASSERT_EQ(data.stories.size(), 1);
    EXPECT_EQ(data.stories.at(0).id, story);
    EXPECT_EQ(data.stories.at(0).caption, QStringLiteral("Biển"));
    EXPECT_TRUE(data.stories.at(0).isMe);
}

// Joins three sources in one timeline: room events, comments kept in account data and posts kept
// there. One room is made unreadable on purpose, to show that its failure stays its own.
TEST_F(SocialTimelineDevserverTest, KeptCommentsAndPostsJoinTheRoomsAndAFailingRoomLeavesTheOthers)
{
    const QString wall = QString::fromStdString(ensureRoom("public"));
    ASSERT_FALSE(wall.isEmpty());
    EXPECT_TRUE(social().isPublicCompanyFeedJoined());
    const PostDto ours = awaitTask(social().publishPost({.content = QStringLiteral("Một")}));
    const QString broken = createRoom("Nhóm lỗi");
    // The change of display name takes a place in ids as well, so the broken post is ids[1] and
    // the wall comment is ids[2].
    const QStringList ids = peerPlays({wall, broken}, Json::array({
        {{"displayname", "Chị Lan"}},
        // Hashtags that are no list of texts make the room unreadable.
        step(broken, "app.social.post", {{"body", "Hỏng"}, {"content", "Hỏng"}, {"hashtags", 5}}),
        step(wall, "app.social.comment", {{"body", "Có mặt"}, {"content", "Có mặt"}, {"post_id", ours.id().toStdString()}}),
    }));
    ASSERT_EQ(ids.size(), 3);

    // A comment kept under the placeholder name, and two private posts with the wall post's text.
    const QDateTime created = ours.createdAt().dateTime();
    // The time is 30 seconds after the post, so this comment sorts behind the colleague's, which
    // is sent at once. The order expected below relies on the play taking less than that.
    const PostComment kept({.id = QStringLiteral("cmt_1"), .postId = ours.id(), .authorId = peerId, .authorName = QStringLiteral("Tôi"),
                            .content = QStringLiteral("Ghi nhớ"), .createdAt = created.addSecs(30)});
    awaitTask(client().api()->setAccountData(own.toStdString(), "im.veska.social.comments_index",
                                             {{"comments", {kept.toJson()}}, {"deleted_ids", Json::array()}}));
    // Two copies of the published post differ from it in id and time only, and they straddle the
    // limit for merging. At 120 seconds the copy counts as the same post and disappears; at 121
    // seconds it is shown as its own.
    Json within = ours.toJson();
    within["id"] = "post_within";
    within["createdAt"] = json_fields::isoText(created.addSecs(120)).toStdString();
    Json beyond = ours.toJson();
    beyond["id"] = "post_beyond";
    beyond["createdAt"] = json_fields::isoText(created.addSecs(121)).toStdString();
    awaitTask(client().api()->setAccountData(own.toStdString(), "im.veska.social.my_posts", {{"posts", {within, beyond}}}));
    // Account data comes back through the sync, so the test waits until both the comment and the
    // two posts are readable. Reading the timeline sooner could leave them out.
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [] {
        return MatrixSocialService::loadCommentsFromAccountData().size() == 1
               && MatrixSocialService::loadPersonalPostsFromAccountData().size() == 2;
    }));

    // The capture has to start before the timeline is read, because the message about the broken
    // room is written during that run.
    DebugConsoleCapture console;
    const MatrixSocialTimelineData data = syncedAfter(wall, ids.last());
    const QString failure = QStringLiteral("⚠️ Error processing feed room ") + broken + QStringLiteral(": ");
    // The match is on the beginning of the line, since the text of the error follows it. Exactly
    // one line means the room was tried and reported once.
    EXPECT_EQ(std::count_if(console.lines().begin(), console.lines().end(), [&](const QString& l) { return l.startsWith(failure); }), 1);
    QStringList posts;
    for (const PostDto& p : data.posts)
        posts << p.id();
    // Newest first: post_beyond lies 121 seconds after ours. Neither post_within nor the post of
    // the broken room may appear.
    EXPECT_EQ(posts, (QStringList{QStringLiteral("post_beyond"), ours.id()}));
    QStringList comments;
    for (const PostComment& c : data.commentsByPost.value(ours.id()))
        comments << c.id() + u':' + c.authorName();
    // The kept comment was saved under a placeholder name but shows the name the author has now,
    // so the name is looked up by the author's id and not taken from the saved text.
    EXPECT_EQ(comments, (QStringList{ids[2] + QStringLiteral(":Chị Lan"), QStringLiteral("cmt_1:Chị Lan")}));
    EXPECT_EQ(findPost(data, ours.id())->commentsCount(), 2);

    // Leaving the company feed sticks while the own wall remains.
    awaitTask(social().savePreference(QStringLiteral("is_public_feed_joined"), false));
    EXPECT_FALSE(social().isPublicCompanyFeedJoined());
    awaitTask(social().savePreference(QStringLiteral("is_public_feed_joined"), true));
    EXPECT_TRUE(social().isPublicCompanyFeedJoined());
}

// Covers the limits on history requests: none on a plain run, six rooms on a deep run, and no
// second request to a room within the minute. The test itself has to finish inside that minute for
// the last check to hold.
TEST_F(SocialTimelineDevserverTest, DeepRunsAskSixSocialRoomsForHistoryAndEachAtMostOnceAMinute)
{
    for (int i = 0; i < 10; ++i)
        createRoom("Tường", {{"creation_content", {{"type", "app.social.timeline"}}}});
    // Every social room the sync reads, the account's own ones too.
    const auto social = [&] {
        QStringList ids;
        // The local lambda named social hides the fixture's method of that name, so from here on
        // the method needs this-> in front.
        for (const platform::matrix::Room& room : awaitTask(this->social().collectJoinedSocialRooms(&client()))) {
            if (MatrixSocialService::isSocialRoom(room))
                ids << QString::fromStdString(room.id());
        }
        return ids;
    };
    const auto asked = [&] {
        QStringList ids;
        for (const QString& room : social()) {
            // An invalid time means the room has not been asked yet, so this filter lists the
            // rooms that got a history request so far.
            if (this->social().lastHistoryRequestAt(room).isValid())
                ids << room;
        }
        return ids;
    };
    // With ten rooms or more, one run of six cannot reach them all. With twelve or fewer, two runs
    // can, so the checks for 6 and then for all rooms hold only between these bounds.
    ASSERT_GE(social().size(), 10);
    ASSERT_LE(social().size(), 12);
    awaitTask(this->social().syncTimeline());
    EXPECT_TRUE(asked().isEmpty());
    awaitTask(this->social().syncTimeline(true));
    const QStringList first = asked();
    EXPECT_EQ(first.size(), 6);
    // The times of the first six are kept, because a second request to one of them would show only
    // as a changed time.
    QHash<QString, QDateTime> times;
    for (const QString& room : first)
        times.insert(room, this->social().lastHistoryRequestAt(room));
    // The second deep run passes over the six just asked and takes the rest: with 11 rooms that is
    // 5, which brings the total to all of them.
    awaitTask(this->social().syncTimeline(true));
    EXPECT_EQ(asked().size(), social().size());
    for (const QString& room : first)
        EXPECT_EQ(this->social().lastHistoryRequestAt(room), times.value(room)) << room.toStdString();
}

TEST_F(SocialTimelineDevserverTest, AColleaguesPostsReadAlikeInTheCurrentAndTheLegacyForm)
{
    const QString group = createRoom("Nhóm dự án");
    // The same post is sent twice, once with its fields at the top of a social event and once
    // nested in an ordinary message whose body is just "x". The text must come from the nested
    // fields and not from that body.
    const QStringList ids = peerPlays({group}, Json::array({
        step(group, "app.social.post", {{"msgtype", "m.text"}, {"body", "Mới"}, {"content", "Mới"}, {"hashtags", {"duan"}}}),
        step(group, "m.room.message", {{"msgtype", "m.text"}, {"body", "x"},
                                       {"im.veska.post", {{"content", "Cũ"}, {"hashtags", {"duan"}}}}}),
    }));
    ASSERT_EQ(ids.size(), 2);
    const MatrixSocialTimelineData data = syncedAfter(group, ids.last());
    QStringList read;
    for (const PostDto& p : data.posts) {
        // Six parts are joined so that one comparison covers id, text, hashtags, group id, group
        // name and author of both forms.
        read << p.id() + u':' + p.content() + u':' + p.hashtags().join(u',') + u':' + p.groupId().value_or(QString()) + u':'
                    + p.groupName().value_or(QString()) + u':' + p.author().matrixId();
    }
    read.sort();
    QStringList expected = {
        ids[0] + QStringLiteral(":Mới:duan:") + group + QStringLiteral(":Nhóm dự án:") + peerId,
        ids[1] + QStringLiteral(":Cũ:duan:") + group + QStringLiteral(":Nhóm dự án:") + peerId,
    };
    expected.sort();
    EXPECT_EQ(read, expected);
}

using SocialTimelineGovernanceTest = SocialGovernanceDevserverTest;

// The right to take a post down is judged by who sent the action and by the current admin
// settings, not by what the action says about itself.
TEST_F(SocialTimelineGovernanceTest, OnlyAnAdministratorsOwnTakedownRemovesAPostAndItsNotifications)
{
    const QString post = ownPost(feed, "Tin nội bộ");
    const auto takedown = [&](Json extra = Json::object()) {
        // update merges the two fixed fields into the extra ones, so an actor_id given by the
        // caller stays in the content.
        extra.update({{"action", "takedown"}, {"target_id", post.toStdString()}});
        return step(feed, "app.social.admin.action", extra);
    };
    MatrixSocialService::setAdminSettings({.rootAdminUserIds = {own}});
    // The colleague is no administrator; the second action names us as its actor.
    QStringList ids = peerPlays({feed}, Json::array({
        step(feed, "app.social.comment", {{"body", "Ý kiến"}, {"content", "Ý kiến"}, {"post_id", post.toStdString()}}),
        takedown(),
        takedown({{"actor_id", own.toStdString()}}),
    }));
    ASSERT_EQ(ids.size(), 3);
    MatrixSocialTimelineData data = syncedAfter(feed, ids.last());
    // Both attempts leave the post in place: the first sender is no administrator, and naming us
    // as actor in the second does not lend him the right. Neither attempt adds a notification.
    EXPECT_NE(findPost(data, post), nullptr);
    EXPECT_EQ(notificationsOf(data), QStringList{QStringLiteral("comment>") + post + u'>' + ids[0]});

    // Named by the deployment, the colleague takes it down.
    MatrixSocialService::setAdminSettings({.rootAdminUserIds = {peerId}});
    ids = peerPlays({feed}, Json::array({takedown()}));
    ASSERT_EQ(ids.size(), 1);
    data = syncedAfter(feed, ids.last());
    EXPECT_EQ(findPost(data, post), nullptr);
    // The notification about the earlier comment goes too, although nobody removed the comment
    // event itself.
    EXPECT_TRUE(data.notifications.isEmpty());
}

class SocialSealedTimelineTest : public SocialNioFriendTest {
protected:
    // Whether our client reads the event with the keys it holds.
    bool readable(const QString& room, const QString& eventId)
    {
        // The steps guard each other from left to right: the event must be stored before it is
        // dereferenced, and the encryption object must exist before it is used. An event can
        // arrive ahead of its key; decrypt then answers with the type m.bad.encrypted, so being
        // stored is not enough.
        const auto event = client().database().event(room.toStdString(), eventId.toStdString());
        return event && client().encryption()
               && client().encryption()->decrypt(room.toStdString(), *event).type != "m.bad.encrypted";
    }
};

// In an encrypted room the homeserver cannot see the inner event type and so cannot refuse a post
// by someone who may only comment. The client has to apply that rule after decrypting.
TEST_F(SocialSealedTimelineTest, AFriendsEncryptedCommentCountsAndHisEncryptedPostOnOurFriendsTimelineDoesNot)
{
    const Json friends = {{"accepted_friends", {friendId_.toStdString()}}};
    awaitTask(client().api()->setAccountData(own.toStdString(), "im.veska.social.friends", friends));
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                   [] { return MatrixSocialService::getConnectedFriendIds().size() == 1; }));
    const QString room = QString::fromStdString(ensureRoom("friends"));
    ASSERT_FALSE(room.isEmpty());
    ASSERT_TRUE(friendJoins(room));
    const PostDto ours =
        awaitTask(social().publishPost({.content = QStringLiteral("Chỉ bạn bè"), .visibility = PostVisibility::FOLLOWERS}));
    // Confirms that the visibility sent the post to the friends room. The friend writes to that
    // room next, so with another room the checks would prove nothing.
    ASSERT_EQ(ours.roomId(), room);

    const auto send = [&](const char* type, const Json& content) {
        // A refused send marks the test as failed, but the lambda goes on and returns an empty id.
        const Json answer = friend_.run({{"command", "send_event"}, {"room_id", room.toStdString()}, {"type", type}, {"content", content}});
        EXPECT_TRUE(testing::ok(answer));
        return QString::fromStdString(answer.value("event_id", ""));
    };
    const std::string post = ours.id().toStdString();
    const QString smuggled = send("app.social.post", {{"msgtype", "m.text"}, {"body", "Bài lạ"}, {"im.veska.post", {{"content", "Bài lạ"}}}});
    const QString comment = send("app.social.comment", {{"body", "Kín đáo"}, {"content", "Kín đáo"}, {"post_id", post},
                                                        {"m.relates_to", {{"event_id", post}}}});
    // The unwanted post must be readable too. If its key were still on the way, its absence from
    // the timeline would not show that the client refused it.
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                   [&] { return readable(room, smuggled) && readable(room, comment); }));

    // The wait above already covers both events, so the timeline is read directly and not through
    // syncedAfter.
    const MatrixSocialTimelineData data = awaitTask(social().syncTimeline(true));
    QStringList posts;
    for (const PostDto& p : data.posts)
        posts << p.id() + u':' + p.content();
    EXPECT_EQ(posts, QStringList{ours.id() + QStringLiteral(":Chỉ bạn bè")});
    const QList<PostComment> comments = data.commentsByPost.value(ours.id());
    ASSERT_EQ(comments.size(), 1);
    EXPECT_EQ(comments.at(0).id(), comment);
    EXPECT_EQ(comments.at(0).content(), QStringLiteral("Kín đáo"));
    EXPECT_EQ(notificationsOf(data), QStringList{QStringLiteral("comment>") + ours.id() + u'>' + comment});
}

} // namespace
} // namespace tessaly::core
