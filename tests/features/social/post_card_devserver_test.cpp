/*
 * Creates a post with an event and a poll in a Matrix room, shows its card, then has a colleague
 * raise the power levels so that the server refuses our reactions. A vote, an event answer and a
 * like are clicked in turn, and each must leave the card as it was before the click. The post has
 * to be created before the levels change, since in an encrypted room they would block it too.
 */
#include "core/social/feed/feed_notifier.h"
#include "tests/core/social/social_reaction_room.h"
#include "tests/features/chat/qml_scene_fixture.h"

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using tessaly::testing::awaitTask;

// A post card in a snack bar host over our session's feed, for a post in a room, clear or
// encrypted, that a matrix-nio colleague owns.
class PostCardDevserverTest : public chat::QmlSceneFixtureOver<core::SocialReactionRoomTest> {
protected:
    PostCardDevserverTest() : chat::QmlSceneFixtureOver<core::SocialReactionRoomTest>({900, 1000}) {}

    core::FeedNotifier& feed() { return providers_.read(core::feedProvider); }
    QString snackBar() const { return scene_->property("message").toString(); }
    bool snackBarSays(const QString& message)
    {
        // The predicate calls settle() before each reading, so the message is read from a scene
        // that has caught up with the feed.
        return QTest::qWaitFor(
            [&] {
                settle();
                return snackBar() == message;
            },
            tessaly::testing::kAwaitCeilingMs);
    }
    bool textBecomes(const QString& name, const QString& expected)
    {
        return QTest::qWaitFor(
            [&] {
                settle();
                return text(name) == expected;
            },
            tessaly::testing::kAwaitCeilingMs);
    }
    // We hand the room to the colleague, who then makes reactions (and, in an encrypted
    // room, every event) need more than our level.
    void colleagueRaisesReactionLevels()
    {
        // This first write has to be ours. It leaves us at 50 while m.room.power_levels now needs
        // 100, so the next change can come from the colleague alone.
        Json levels = {{"users", {{own_, 50}, {peerId_, 100}}},
                       {"users_default", 0},
                       {"events", {{"m.room.power_levels", 100}}},
                       {"events_default", 0},
                       {"state_default", 50},
                       {"redact", 50}};
        awaitTask(client().api()->sendStateEvent(room_, "m.room.power_levels", "", levels));
        // In an encrypted room a reaction travels as m.room.encrypted, so raising m.reaction alone
        // would not stop it there.
        levels["events"] = {{"m.reaction", 100}, {"m.room.encrypted", 100}, {"m.room.power_levels", 100}};
        ASSERT_TRUE(tessaly::testing::ok(peer_.run(
            {{"command", "put_state"}, {"room_id", room_}, {"type", "m.room.power_levels"}, {"content", levels}})));
        // The colleague's change reaches us by sync. Waiting for it here means that the clicks
        // that follow meet the new levels in our client as well as on the server.
        ASSERT_TRUE(tessaly::testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
            const auto room = client().getRoomById(room_);
            const auto state = room ? room->state("m.room.power_levels") : std::nullopt;
            return state && state->content.value("/events/m.reaction"_json_pointer, 0) == 100;
        }));
    }
};

TEST_P(PostCardDevserverTest, AReactionAVoteAndAnAnswerTheServerRefusesAreUndoneOnTheCard)
{
    const QString room = QString::fromStdString(room_);
    awaitTask(feed().createPost(
        u"Liên hoan cuối năm"_s, true,
        {.eventData = core::SocialEventData({.title = u"Tất niên"_s, .dateIso = u"2026-12-30"_s}),
         .pollData = core::SocialPollData({.question = u"Món chính?"_s, .options = {u"Lẩu"_s, u"Nướng"_s}}),
         .targetGroupName = u"Nhóm dự án"_s,
         .targetGroupRoomId = room}));
    ASSERT_FALSE(feed().state().posts.isEmpty());
    const QString postId = feed().state().posts.front().id();
    // Matrix event ids start with a dollar sign, so this shows that the card is bound to the id
    // the server gave.
    ASSERT_TRUE(postId.startsWith(u'$'));
    ASSERT_NO_FATAL_FAILURE(show(u"import Tessaly.Social\nSnackBarHost { anchors.fill: parent\n"
                                 "PostCard { objectName: \"card\"; width: parent.width; postId: \"%1\" } }"_s.arg(postId)));
    // A fatal assertion inside a helper returns from that helper alone. This wrapper stops the
    // test too, so it does not click with the old levels.
    ASSERT_NO_FATAL_FAILURE(colleagueRaisesReactionLevels());

    click(item(u"pollOption_0"_s));
    ASSERT_TRUE(snackBarSays(u"Lỗi: "
                             "Máy chủ Matrix chưa ghi nhận bình chọn. Vui lòng thử lại."_s));
    EXPECT_EQ(text(u"pollResult_0"_s), u"0% (0)"_s);
    EXPECT_EQ(text(u"pollFooter"_s), u"Tổng cộng 0 lượt bình chọn • Chạm vào phương án để bình chọn"_s);
    // Takes the vote's message away, so the next wait is for the message of the event answer.
    QMetaObject::invokeMethod(scene_, "hideCurrent");

    click(item(u"eventGoing"_s));
    ASSERT_TRUE(snackBarSays(u"Lỗi: "
                             "Máy chủ Matrix chưa ghi nhận phản hồi sự kiện. Vui lòng thử lại."_s));
    EXPECT_EQ(text(u"eventSummary"_s), u"✅ 0 Tham gia  •  ⭐ 0 Quan tâm"_s);
    EXPECT_EQ(text(u"eventGoing"_s), u"Tham gia"_s);

    click(item(u"postReact"_s));
    // Shown at once, taken back once the server said no.
    EXPECT_TRUE(textBecomes(u"postReactLabel"_s, u"Thích"_s));
    // The like was the only count on this post, so taking it back hides the whole row of counts.
    // Waiting for that is waiting for the undo.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return !item(u"postCounts"_s)->isVisible();
        },
        tessaly::testing::kAwaitCeilingMs));
    EXPECT_FALSE(feed().state().posts.front().isLiked());
    // The server holds none of it: our only reaction events are refused ones.
    EXPECT_TRUE(core::ownLiveReactions(client(), room_, postId.toStdString()).empty());
}

// The flag picks the kind of room, and true is the encrypted one.
INSTANTIATE_TEST_SUITE_P(ClearAndEncrypted, PostCardDevserverTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "encrypted" : "clear"; });

} // namespace
} // namespace tessaly::features::social
