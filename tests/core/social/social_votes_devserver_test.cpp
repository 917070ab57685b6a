/*
 * Checks poll votes and event answers, which travel as m.reaction events with keys of their own,
 * from both ends: the keys our client holds and the events a peer reads from the room. A vote is
 * withdrawn or moved by redacting the earlier reaction, so tests wait for the client to hold the
 * new state before the next call. Failures must reach the caller as exceptions. The suite runs
 * once in a clear and once in an encrypted room.
 */
#include "tests/core/social/social_reaction_room.h"

namespace tessaly::core {
namespace {

using SocialVotesTest = SocialReactionRoomTest;

// A reaction without this path gives an empty key instead of an exception.
QString key(const Json& reaction)
{
    return QString::fromStdString(reaction.value("/content/m.relates_to/key"_json_pointer, ""));
}

// Runs a table of votes and answers in sequence, checking the held keys after each, then compares
// all reactions and redactions with what the table implies.
TEST_P(SocialVotesTest, VotesAndAnswersToggleAndMoveWithTheirRedactionReasons)
{
    // The posts carry no options or event details; the steps name options by index only.
    const QString single = peerSends("app.social.post", {{"body", "Chọn một"}, {"im.veska.post", {{"poll", {}}}}});
    const QString multiple = peerSends("app.social.post", {{"body", "Chọn nhiều"}, {"im.veska.post", {{"poll", {}}}}});
    const QString event = peerSends("app.social.post", {{"body", "Tiệc cuối năm"}, {"im.veska.post", {{"event_info", {}}}}});
    // Another user's vote and our own like on the poll stay as they are.
    peerSends("m.reaction", {{"m.relates_to", {{"rel_type", "m.annotation"}, {"event_id", single.toStdString()},
                                               {"key", "📊_opt_0"}}}});
    const std::optional<QString> room = QString::fromStdString(room_);
    // This like is our first reaction. It must survive all vote changes on the single-choice poll,
    // which is why it appears in heldAfter there.
    awaitTask(social().sendReaction(QStringLiteral("👍"), single, {.roomId = room}));

    struct Step {
        // A function, not a task, so that no call starts before its step is reached.
        std::function<QCoro::Task<void>()> act;
        QString post;
        // All our keys on the post after the step, not just the ones it added.
        std::set<QString> heldAfter;
        int sends; // reactions of ours the step adds
    };
    auto& s = social();
    const QString opt0 = QStringLiteral("📊_opt_0"), opt1 = QStringLiteral("📊_opt_1"), opt2 = QStringLiteral("📊_opt_2");
    const QString going = QStringLiteral("📅_rsvp_going"), interested = QStringLiteral("📅_rsvp_interested");
    // The first argument tells whether several options may be held. With false, voting 0 then 1
    // leaves only option 1, and voting 1 again leaves none; with true, 0, 1 and 2 add up and a
    // second 1 takes only that one out. Event answers behave like the single choice. Two
    // withdrawals pass no room, so the service has to find it from the post.
    const Step steps[] = {
        {[&] { return s.votePollOption(false, 0, single, room); }, single, {QStringLiteral("👍"), opt0}, 1},
        {[&] { return s.votePollOption(false, 1, single, room); }, single, {QStringLiteral("👍"), opt1}, 1},
        {[&] { return s.votePollOption(false, 1, single, std::nullopt); }, single, {QStringLiteral("👍")}, 0},
        {[&] { return s.votePollOption(true, 0, multiple, room); }, multiple, {opt0}, 1},
        {[&] { return s.votePollOption(true, 1, multiple, room); }, multiple, {opt0, opt1}, 1},
        {[&] { return s.votePollOption(true, 2, multiple, room); }, multiple, {opt0, opt1, opt2}, 1},
        {[&] { return s.votePollOption(true, 1, multiple, room); }, multiple, {opt0, opt2}, 0},
        {[&] { return s.rsvpEvent(event, room, QStringLiteral("interested")); }, event, {interested}, 1},
        {[&] { return s.rsvpEvent(event, room, QStringLiteral("going")); }, event, {going}, 1},
        {[&] { return s.rsvpEvent(event, std::nullopt, QStringLiteral("going")); }, event, {}, 0},
    };
    // Starts at one for the like sent above.
    int sentSoFar = 1;
    for (const Step& step : steps) {
        awaitTask(step.act());
        // Each call sees only what the client holds: the next one starts from here.
        awaitOwnKeys(step.post, step.heldAfter);
        // Read before a later step may redact it, which would leave the peer nothing to read.
        sentSoFar += step.sends;
        ownEventsReadByPeer("m.reaction", sentSoFar);
    }

    const Json sent = ownEventsReadByPeer("m.reaction", sentSoFar);
    // The like plus the seven sends in the table.
    ASSERT_EQ(sent.size(), 8u);
    // Five steps take a reaction back: two on the single-choice poll, one on the multiple-choice
    // poll and two on the event.
    const Json redactions = ownEventsReadByPeer("m.room.redaction", 5);
    // A redaction names only the id of the event it removes, so the key and the post are looked up
    // here.
    std::map<std::string, std::pair<QString, std::string>> reactionById; // id -> key, target
    for (const Json& reaction : sent)
        reactionById[reaction.value("event_id", "")] = {key(reaction),
                                                         reaction.value("/content/m.relates_to/event_id"_json_pointer, "")};
    for (const Json& reaction : sent) {
        // The like is exempt; votes and answers must hold the relation and no other content field.
        if (MatrixSocialService::isControlReactionKey(key(reaction))) {
            EXPECT_EQ(reaction["keys"], Json::array({"m.relates_to"})) << key(reaction).toStdString();
        }
    }
    // In the order of the steps, since redactions are matched by position. Moving from option 0 to
    // 1 gives poll_change_vote, while choosing 1 again gives poll_unvote; the event has the same
    // pair.
    const std::tuple<QString, QString, const char*> expected[] = {
        {single, opt0, "poll_change_vote"}, {single, opt1, "poll_unvote"},  {multiple, opt1, "poll_unvote"},
        {event, interested, "rsvp_change"}, {event, going, "rsvp_cancel"},
    };
    // Fatal, because the loop indexes redactions by the expected count.
    ASSERT_EQ(redactions.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& [post, removedKey, reason] = expected[i];
        const auto removed = reactionById.find(redactions[i].value("redacts", ""));
        ASSERT_NE(removed, reactionById.end()) << "redaction " << i << " removes a reaction of ours";
        EXPECT_EQ(removed->second, std::make_pair(removedKey, post.toStdString())) << reason;
        EXPECT_EQ(redactions[i]["content"].value("reason", ""), reason);
    }
}

// Votes and event answers wrap a failure in SocialDeletionException with a message for the user,
// whereas a plain reaction lets the library's error through.
TEST_P(SocialVotesTest, AnAnswerThatCouldNotBeSentFailsTowardTheCaller)
{
    // Our client speaks no such algorithm, so nothing can be sent there.
    const Json unknownEncryption = {
        {"type", "m.room.encryption"}, {"state_key", ""}, {"content", {{"algorithm", "org.example.unknown.v1"}}}};
    const QString sealed = QString::fromStdString(
        awaitTask(client().api()->createRoom({{"name", "Không gửi được"}, {"initial_state", {unknownEncryption}}})));
    // The client must know the room first, so that the failure comes from sending and not from a
    // room it hasn't seen.
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                   [&] { return client().getRoomById(sealed.toStdString()).has_value(); }));

    struct Case {
        std::function<QCoro::Task<void>()> act;
        SocialDeletionErrorCode code;
        const char* message;
    };
    auto& s = social();
    const QString nowhere = QStringLiteral("$nowhere:localhost");
    // Without a room the unknown post can't be placed, giving roomNotFound. With the sealed room
    // given, the call gets as far as sending and ends in networkError.
    const Case cases[] = {
        {[&] { return s.votePollOption(false, 0, nowhere, std::nullopt); }, SocialDeletionErrorCode::roomNotFound,
         "Không tìm thấy phòng Matrix của bài viết. Bình chọn chưa được ghi nhận."},
        {[&] { return s.rsvpEvent(nowhere, std::nullopt, QStringLiteral("going")); },
         SocialDeletionErrorCode::roomNotFound,
         "Không tìm thấy phòng Matrix của sự kiện. Phản hồi chưa được ghi nhận."},
        {[&] { return s.votePollOption(true, 1, nowhere, sealed); }, SocialDeletionErrorCode::networkError,
         "Máy chủ Matrix chưa ghi nhận bình chọn. Vui lòng thử lại."},
        {[&] { return s.rsvpEvent(nowhere, sealed, QStringLiteral("interested")); },
         SocialDeletionErrorCode::networkError, "Máy chủ Matrix chưa ghi nhận phản hồi sự kiện. Vui lòng thử lại."},
    };
    for (const Case& c : cases) {
        try {
            awaitTask(c.act());
            // Reached only when the call returned normally. An exception of another type isn't
            // caught here and fails the test.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const SocialDeletionException& error) {
            EXPECT_EQ(error.code(), c.code) << c.message;
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
            // Only a failed send has an underlying error to carry; a room that wasn't found has
            // none.
            EXPECT_EQ(error.cause() != nullptr, c.code == SocialDeletionErrorCode::networkError) << c.message;
        }
    }
    // A reaction that could not be sent fails with the library's own error, so the feed restores its state.
    EXPECT_THROW(awaitTask(s.sendReaction(QStringLiteral("👍"), nowhere, {.roomId = sealed})),
                 platform::matrix::UnsupportedRoomEncryption);
    // A post kept only on this device has nothing to vote on and nothing fails.
    awaitTask(s.votePollOption(false, 0, QStringLiteral("post_local_1"), std::nullopt));
    // No assertion is needed for these two calls, as an exception would fail the test.
    awaitTask(s.rsvpEvent(QStringLiteral("post_local_1"), std::nullopt, QStringLiteral("going")));
}

// Publishing an event must also send the author's own "going" reaction, since others count answers
// from reactions.
TEST_P(SocialVotesTest, TheAuthorOfAnEventPostStaysGoingThroughTheSync)
{
    const QString me = QString::fromStdString(own_);
    const QString going = QStringLiteral("📅_rsvp_going");
    // As the composer hands it over: the author is the first one going.
    const PostDto post = awaitTask(social().publishPost(
        {.content = QStringLiteral("Tiệc cuối năm"),
         .eventData = SocialEventData({.title = QStringLiteral("Tiệc"), .dateIso = QStringLiteral("2026-12-30"), .goingUserIds = {me}}),
         .targetGroupRoomId = QString::fromStdString(room_)}));
    // A server event id starts with '$', unlike a local id such as post_local_1, so the post did
    // reach the room.
    ASSERT_TRUE(post.id().startsWith(u'$'));
    awaitOwnKeys(post.id(), {going});

    const MatrixSocialTimelineData data = awaitTask(social().syncTimeline(true));
    const auto shown = std::find_if(data.posts.begin(), data.posts.end(), [&](const PostDto& p) { return p.id() == post.id(); });
    ASSERT_NE(shown, data.posts.end());
    // Fatal, as the optional is dereferenced next.
    ASSERT_TRUE(shown->eventData());
    // The author is named both in the published event and by the reaction, yet must be listed
    // once.
    EXPECT_EQ(shown->eventData()->goingUserIds(), QStringList{me});
    EXPECT_TRUE(shown->eventData()->interestedUserIds().isEmpty());

    // The colleague counts the author from the author's own answer.
    const Json answers = ownEventsReadByPeer("m.reaction", 1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(key(answers[0]), going);
    EXPECT_EQ(answers[0].value("/content/m.relates_to/event_id"_json_pointer, ""), post.id().toStdString());
}

// Bool() gives false and true, and the names replace the numeric suffixes in the test output.
INSTANTIATE_TEST_SUITE_P(ClearAndEncrypted, SocialVotesTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "encrypted" : "clear"; });

} // namespace
} // namespace tessaly::core
