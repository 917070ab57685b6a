/*
 * Plays the colleague's side by sending raw events into rooms on a devserver, then checks what one
 * sync of our social service makes of them. The helpers at the top build the two kinds of
 * relation, reactions and threaded comments, and flatten the synced timeline into lists and maps
 * that compare in one expectation. Both tests follow the same order: publish through the service,
 * let the colleague answer, sync once, then compare whole results, so that an answer wrongly
 * counted shows up as well as one wrongly dropped. Each test runs once in the clear and once
 * encrypted.
 */
#include "tests/core/social/social_reaction_room.h"
#include "tests/core/social/social_timeline_reads.h"

#include <map>

namespace tessaly::core {
namespace {

// What a colleague's answers to our posts count for once our sync reads them, in the clear and encrypted.
using SocialCrossRoomTest = SocialReactionRoomTest;

// The fields in extra end up beside the relation at the top level of the content, which lets a
// test add claims such as "target_author_id" that the relation itself does not make.
Json annotation(const QString& target, const char* key, Json extra = Json::object())
{
    extra["m.relates_to"] = {{"rel_type", "m.annotation"}, {"event_id", target.toStdString()}, {"key", key}};
    return extra;
}

Json commentOn(const QString& post, const char* text, Json extra = Json::object())
{
    // update() overwrites keys that extra already holds, so a caller can add fields such as
    // "post_author_id" but cannot replace the text, the post id or the relation.
    extra.update({{"body", text}, {"content", text}, {"post_id", post.toStdString()},
                  {"m.relates_to", {{"rel_type", "m.thread"}, {"event_id", post.toStdString()}}}});
    return extra;
}

using testing::findPost;

// Gives one "type>post id>notification id" string for each notification. Sorting makes the
// comparison independent of the timeline's order, and duplicates are kept, so a notification
// raised twice fails the test.
QStringList notificationsOf(const MatrixSocialTimelineData& data)
{
    QStringList kinds;
    for (const SocialNotificationItem& n : data.notifications)
        kinds << n.type() + u'>' + n.postId() + u'>' + n.id();
    kinds.sort();
    return kinds;
}

// Keeps the order of the timeline. A post with no entry gives an empty list.
QStringList commentIds(const MatrixSocialTimelineData& data, const QString& post)
{
    QStringList ids;
    for (const PostComment& comment : data.commentsByPost.value(post))
        ids << comment.id();
    return ids;
}

// Voters by option index, counted from 0. A null post or one without a poll gives an empty map, so
// a caller may pass findPost's result unchecked and a missing post fails the comparison instead of
// crashing.
std::map<qint64, QStringList> tally(const PostDto* post)
{
    std::map<qint64, QStringList> votes;
    if (post && post->pollData()) {
        for (const auto& [option, voters] : post->pollData()->votesByOption().entries())
            votes[option] = voters;
    }
    return votes;
}

SocialPollData pollOf(QStringList options, bool multiple = false)
{
    return SocialPollData({.question = QStringLiteral("Chọn gì?"), .options = std::move(options), .allowMultiple = multiple});
}

TEST_P(SocialCrossRoomTest, AnswersFromAnotherRoomAndForgedAuthorsCountForNothingAndNotifyNobody)
{
    const QString room = QString::fromStdString(room_);
    const PostDto ours = awaitTask(social().publishPost({.content = QStringLiteral("Bài của An"),
                                                         .pollData = pollOf({QStringLiteral("Sáng"), QStringLiteral("Chiều")}),
                                                         .targetGroupRoomId = room}));
    // Matrix event ids begin with '$'. The relations below need the id of a real event to point
    // at.
    ASSERT_TRUE(ours.id().startsWith(u'$'));
    const std::string other = secondRoomWithPeer("Phòng bên cạnh");
    // The same claims go with the rejected answers from the other room and with the honest like
    // and vote further down. Only the room differs, so the fields alone can neither earn a count
    // nor lose one.
    const Json naming = {{"post_id", ours.id().toStdString()}, {"target_author_id", own_}};

    // From the other room: a comment, a like and a vote, each naming our post and us as its author.
    peerSends("app.social.comment", commentOn(ours.id(), "Từ phòng khác", {{"post_author_id", own_}}), other);
    peerSends("m.reaction", annotation(ours.id(), "👍", naming), other);
    // This vote names option 0 and the honest one option 1, so the key in the tally tells which of
    // them was counted.
    peerSends("m.reaction", annotation(ours.id(), "📊_opt_0", naming), other);
    // In the post's room: us named as the author of the colleague's own post and of a post no room holds.
    const QString theirs = peerSends("app.social.post", {{"body", "Bài của Lan"}, {"im.veska.post", {{"content", "Bài của Lan"}}}});
    // The relation points at a post that the colleague wrote, and only "target_author_id" says it
    // is ours. Trusting that field would add a reaction notification to the two expected below.
    peerSends("m.reaction", annotation(theirs, "😮", {{"post_id", theirs.toStdString()}, {"target_author_id", own_}}));
    peerSends("m.reaction", annotation(QStringLiteral("$elsewhere:localhost"), "😮",
                                       {{"post_id", "$elsewhere:localhost"}, {"target_author_id", own_}}));
    // The honest answers in the post's room still count.
    const QString comment = peerSends("app.social.comment", commentOn(ours.id(), "Ở đây"));
    const QString like = peerSends("m.reaction", annotation(ours.id(), "❤️", naming));
    peerSends("m.reaction", annotation(ours.id(), "📊_opt_1", naming));

    const MatrixSocialTimelineData data = awaitTask(social().syncTimeline(true));
    const PostDto* shown = findPost(data, ours.id());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(commentIds(data, ours.id()), QStringList{comment});
    EXPECT_EQ(shown->commentsCount(), 1);
    // The colleague has two reactions on this post in its own room, the heart and the vote. A
    // count of 1 shows that the vote is not taken for a like.
    EXPECT_EQ(shown->likesCount(), 1);
    EXPECT_EQ(social().getPostReactors(ours.id()),
              (PostComment::ReactionsByUsers{{QString::fromStdString(peerId_), QStringLiteral("❤️")}}));
    EXPECT_EQ(tally(shown), (std::map<qint64, QStringList>{{1, {QString::fromStdString(peerId_)}}}));
    const QString p = ours.id();
    // The list is complete: the honest vote adds no notification, and neither do the answers from
    // the other room or the two reactions with a forged author.
    EXPECT_EQ(notificationsOf(data), (QStringList{QStringLiteral("comment>") + p + u'>' + comment,
                                                  QStringLiteral("reaction>") + p + u'>' + like}));
}

// For the single-choice poll the colleague's votes arrive as 0, 2, 1, 7. Option 7 does not exist
// and is passed over without cancelling anything, so the last valid vote, 1, stands. For the
// multiple-choice poll 0, 2, 3, -1 leave 0 and 2.
TEST_P(SocialCrossRoomTest, APollCountsOnlyItsOptionsAndOneChoicePerMemberWhereItAllowsOne)
{
    const QString room = QString::fromStdString(room_);
    const QStringList three = {QStringLiteral("Một"), QStringLiteral("Hai"), QStringLiteral("Ba")};
    const PostDto single = awaitTask(social().publishPost({.content = QStringLiteral("Chọn một"), .pollData = pollOf(three),
                                                           .targetGroupRoomId = room}));
    const PostDto multiple = awaitTask(social().publishPost({.content = QStringLiteral("Chọn nhiều"),
                                                             .pollData = pollOf(three, true), .targetGroupRoomId = room}));
    ASSERT_TRUE(single.id().startsWith(u'$') && multiple.id().startsWith(u'$'));

    // The colleague votes every option of the single-choice poll, the last of them one it lacks, and
    // options beyond and before the multiple-choice poll's.
    for (const char* key : {"📊_opt_0", "📊_opt_2", "📊_opt_1", "📊_opt_7"})
        peerSends("m.reaction", annotation(single.id(), key));
    // With three options the valid indexes are 0 to 2, so 3 is the first one past the end and -1
    // the first one before the start.
    for (const char* key : {"📊_opt_0", "📊_opt_2", "📊_opt_3", "📊_opt_-1"})
        peerSends("m.reaction", annotation(multiple.id(), key));
    // Our vote goes through the service, not as a raw event. It lands on an option the colleague
    // chose first and then left, which shows that the limit of one choice holds for each member
    // separately.
    awaitTask(social().votePollOption(false, 0, single.id(), room));
    awaitOwnKeys(single.id(), {QStringLiteral("📊_opt_0")});

    const MatrixSocialTimelineData data = awaitTask(social().syncTimeline(true));
    const QString peer = QString::fromStdString(peerId_);
    const QString me = QString::fromStdString(own_);
    EXPECT_EQ(tally(findPost(data, single.id())), (std::map<qint64, QStringList>{{0, {me}}, {1, {peer}}}));
    EXPECT_EQ(tally(findPost(data, multiple.id())), (std::map<qint64, QStringList>{{0, {peer}}, {2, {peer}}}));
    // tally() accepts a null post, but the next line dereferences it.
    ASSERT_NE(findPost(data, single.id()), nullptr);
    // One vote from us and one from the colleague, whose four reactions count once.
    EXPECT_EQ(findPost(data, single.id())->pollData()->totalVotes(), 2);
}

INSTANTIATE_TEST_SUITE_P(ClearAndEncrypted, SocialCrossRoomTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "encrypted" : "clear"; });

} // namespace
} // namespace tessaly::core
