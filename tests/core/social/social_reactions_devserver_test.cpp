/*
 * Exercises reactions end to end: the peer account sends posts and comments, the client reacts
 * through sendReaction, and the checks read what the peer receives rather than what the client
 * believes it sent. A wait for a known number of own events comes before each look at the result,
 * so the counts must match the calls made above them. Checks that something was not sent rely on a
 * later reaction having already arrived. The whole suite runs once in a clear and once in an
 * encrypted room.
 */
#include "tests/core/social/social_reaction_room.h"

namespace tessaly::core {
namespace {

// Matches on target and key together, because one target can carry several reactions, such as a
// thumb and a vote. The result refers into events, or to a static null when nothing matches, so
// events must outlive it and callers can test is_object().
const Json& byTargetAndKey(const Json& events, const QString& target, const char* key)
{
    static const Json none;
    for (const Json& event : events) {
        // operator[] on a const Json does not add a missing key, so each event passed in must
        // still have its content and its relation.
        const Json& relation = event["content"]["m.relates_to"];
        if (relation.value("event_id", "") == target.toStdString() && relation.value("key", "") == key)
            return event;
    }
    return none;
}

using SocialReactionsTest = SocialReactionRoomTest;

// The relation points at the event that was reacted to, while post_id and comment_id name the
// original. A reaction to mirroredPost therefore relates to the mirror's own event id but carries
// post_id "$original_post".
TEST_P(SocialReactionsTest, ReactionsCountForTheOriginalsOfMirroredPostsAndComments)
{
    const std::string peer = peerId_;
    // Of the four targets only this one states an author_id. The peer is still expected as
    // target_author_id for the other three, whose content names no author.
    const QString post = peerSends("app.social.post", {{"msgtype", "m.text"}, {"body", "Họp quý"},
                                                       {"im.veska.post", {{"author_id", peer}}}});
    const QString mirroredPost = peerSends(
        "app.social.post", {{"body", "Họp quý"}, {"im.veska.post", {{"origin_post_id", "$original_post"}}}});
    const QString comment = peerSends(
        "app.social.comment", {{"body", "Đồng ý"}, {"im.veska.comment", {{"post_id", post.toStdString()}}}});
    // This comment names its post only through the thread relation, whereas the one above uses
    // post_id. Both must lead to the same post_id in the reaction.
    const QString mirroredComment = peerSends(
        "app.social.comment", {{"body", "Đồng ý"},
                               {"m.relates_to", {{"rel_type", "m.thread"}, {"event_id", post.toStdString()}}},
                               {"im.veska.comment", {{"origin_comment_id", "$original_comment"}}}});

    const QString room = QString::fromStdString(room_);
    awaitTask(social().sendReaction(QStringLiteral("👍"), post, {.roomId = room}));
    awaitTask(social().sendReaction(QStringLiteral("\u2764\uFE0F"), mirroredPost, {.roomId = room}));
    awaitTask(social().sendReaction(QStringLiteral("😆"), comment, {.roomId = room}));
    // Without a room hint the room is found by the event it holds.
    awaitTask(social().sendReaction(QStringLiteral("😮"), mirroredComment));
    // A vote goes with what the caller knows, whatever the target says.
    awaitTask(social().sendReaction(QStringLiteral("📊_opt_1"), mirroredPost,
                                    {.roomId = room, .rootPostIdHint = QStringLiteral(" $poll_post ")}));
    // No post hint is given, so the expected content has no post_id, although the comment's own
    // content names one.
    awaitTask(social().sendReaction(QStringLiteral("📅_rsvp_going"), comment,
                                    {.roomId = room, .targetAuthorIdHint = QStringLiteral("@host:s"),
                                     .commentIdHint = QStringLiteral("$hinted_comment")}));

    const Json events = ownEventsReadByPeer("m.reaction", 6);
    struct Case {
        QString target;
        const char* key;
        Json expected; // the content after m.relates_to, in order
    };
    const Case cases[] = {
        {post, "👍", {{"target_author_id", peer}, {"post_id", post.toStdString()}}},
        {mirroredPost, "\u2764\uFE0F", {{"target_author_id", peer}, {"post_id", "$original_post"}}},
        {comment, "😆",
         {{"target_author_id", peer}, {"post_id", post.toStdString()}, {"comment_id", comment.toStdString()}}},
        {mirroredComment, "😮",
         {{"target_author_id", peer}, {"post_id", post.toStdString()}, {"comment_id", "$original_comment"}}},
        {mirroredPost, "📊_opt_1", {{"post_id", "$poll_post"}}},
        {comment, "📅_rsvp_going", {{"target_author_id", "@host:s"}, {"comment_id", "$hinted_comment"}}},
    };
    for (const Case& c : cases) {
        const Json& event = byTargetAndKey(events, c.target, c.key);
        ASSERT_TRUE(event.is_object()) << c.key;
        Json expected = {{"m.relates_to",
                          {{"rel_type", "m.annotation"}, {"event_id", c.target.toStdString()}, {"key", c.key}}}};
        // The case's members go in behind m.relates_to, so the first case yields the keys
        // m.relates_to, target_author_id, post_id.
        expected.update(c.expected);
        Json keys = Json::array();
        for (const auto& [name, value] : expected.items())
            keys.push_back(name);
        // Key order needs its own check against the list the peer reports: the comparison below
        // converts both sides to nlohmann::json, which sorts keys and so cannot notice a changed
        // order.
        EXPECT_EQ(event["keys"], keys) << c.key;
        EXPECT_EQ(nlohmann::json(event["content"]), nlohmann::json(expected)) << c.key;
    }
}

// The vote is sent after the thumb and is thus the newest own reaction, yet the take-back must
// pass over it and redact the thumb.
TEST_P(SocialReactionsTest, TakingBackRemovesTheNewestOwnReactionButNeverAVote)
{
    const QString post = peerSends("app.social.post", {{"body", "Khảo sát"}, {"im.veska.post", Json::object()}});
    const QString room = QString::fromStdString(room_);
    awaitTask(social().sendReaction(QStringLiteral("👍"), post, {.roomId = room}));
    awaitTask(social().votePollOption(false, 0, post, room));
    // A take-back works on the reactions the client holds, so both must have reached it before the
    // first removal is tried.
    awaitOwnKeys(post, {QStringLiteral("👍"), QStringLiteral("📊_opt_0")});
    // Read before the take-back: a reaction the peer first sees redacted has no key left.
    const Json reactions = ownEventsReadByPeer("m.reaction", 2);

    // The key the caller names does not matter.
    awaitTask(social().sendReaction(QStringLiteral("😡"), post, {.roomId = room, .isRemove = true}));
    awaitOwnKeys(post, {QStringLiteral("📊_opt_0")});
    // Nothing but the vote is left: taking back again changes nothing.
    awaitTask(social().sendReaction(QStringLiteral("👍"), post, {.roomId = room, .isRemove = true}));
    awaitTask(social().sendReaction(QStringLiteral("😢"), post, {.roomId = room}));

    ownEventsReadByPeer("m.reaction", 3);
    const Json redactions = ownEventsReadByPeer("m.room.redaction", 1);
    ASSERT_EQ(redactions.size(), 1u);
    EXPECT_EQ(redactions[0]["redacts"], byTargetAndKey(reactions, post, "👍")["event_id"]);
    EXPECT_EQ(redactions[0]["content"]["reason"], "unreacted");
    // The sad face came after any second take-back would have: there was none.
    const Json later = peer_.run({{"command", "room_events"}, {"room_id", room_}, {"sender", own_},
                                  {"type", "m.room.redaction"}, {"count", 2}, {"timeout", 0}});
    // Asking for two redactions with a timeout of 0 fails when there is only one. The default of
    // true makes an answer without the "ok" field fail the test instead of passing it.
    EXPECT_FALSE(later.value("ok", true)) << later.dump();
    awaitOwnKeys(post, {QStringLiteral("📊_opt_0"), QStringLiteral("😢")});
}

// With sync stopped the client never sees its own thumb come back, so the take-back finds nothing
// to redact and still completes without an error.
TEST_P(SocialReactionsTest, ATakeBackSeesOnlyTheReactionsTheClientHolds)
{
    const QString post = peerSends("app.social.post", {{"body", "Tin nhanh"}});
    const QString room = QString::fromStdString(room_);
    // Sent, but no sync brings it into the client's timeline.
    stopSync();
    awaitTask(social().sendReaction(QStringLiteral("👍"), post, {.roomId = room}));
    awaitTask(social().sendReaction(QStringLiteral("👍"), post, {.roomId = room, .isRemove = true}));
    awaitTask(social().sendReaction(QStringLiteral("😢"), post, {.roomId = room}));
    // The two are the thumb and the sad face. The sad face was sent after the take-back, so once
    // it is read a redaction would already have been sent.
    ownEventsReadByPeer("m.reaction", 2);
    const Json redactions = peer_.run({{"command", "room_events"}, {"room_id", room_}, {"sender", own_},
                                       {"type", "m.room.redaction"}, {"count", 1}, {"timeout", 0}});
    EXPECT_FALSE(redactions.value("ok", true)) << redactions.dump();
}

TEST_P(SocialReactionsTest, ATargetNoRoomHoldsGetsNoReactionAndIsRefused)
{
    // Refused, so that the feed takes back the reaction it shows.
    try {
        awaitTask(social().sendReaction(QStringLiteral("👍"), QStringLiteral("$nowhere:localhost")));
        ADD_FAILURE() << "a reaction no room took was reported as sent";
    } catch (const SocialDeletionException& error) {
        EXPECT_EQ(error.code(), SocialDeletionErrorCode::roomNotFound);
        EXPECT_EQ(error.message(), QStringLiteral("Không tìm thấy phòng Matrix chứa nội dung để thả cảm xúc."));
    }
    // An id that does not start with "$" is treated differently from the unknown event above: the
    // call completes quietly and sends nothing.
    awaitTask(social().sendReaction(QStringLiteral("👍"), QStringLiteral("post_local_only")));
    const QString post = peerSends("app.social.post", {{"body", "Tin mới"}});
    awaitTask(social().sendReaction(QStringLiteral("👍"), post));
    // Only the last call may have produced a reaction. One sent for either earlier id would show
    // up here with another target.
    const Json events = ownEventsReadByPeer("m.reaction", 1);
    EXPECT_EQ(events[0]["content"]["m.relates_to"]["event_id"], post.toStdString());
    EXPECT_TRUE(social().getPostReactors(post).isEmpty());
}

// The parameter is false for "clear" and true for "encrypted", and becomes the last part of the
// test's name.
INSTANTIATE_TEST_SUITE_P(ClearAndEncrypted, SocialReactionsTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "encrypted" : "clear"; });

} // namespace
} // namespace tessaly::core
