/*
 * Shares a real post into a real Matrix room and checks both ends: the sheet, the snack bar and
 * the share count on our side, and the message bodies the colleague's client reads on the other.
 * shareOwnPost() has to run first, since it creates the post in the room and leaves its sheet open
 * for wallEntry() to search. One test lets the send through, the other has the colleague take away
 * our right to write before the click.
 */
#include "core/social/feed/feed_action_rules.h"
#include "core/social/feed/feed_notifier.h"
#include "core/social/actions/social_media_address.h"
#include "core/utils/post_link.h"
#include "tests/core/social/social_reaction_room.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/features/social/share_sheet_driver.h"

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using tessaly::testing::awaitTask;

// The share sheet of our post on a wall, clear or encrypted, shared with a matrix-nio
// colleague, opened from the post's card in a snack bar host over our session's feed.
class SharePostDevserverTest : public ShareSheetDriver<chat::QmlSceneFixtureOver<core::SocialReactionRoomTest>> {
protected:
    SharePostDevserverTest() : ShareSheetDriver({900, 1000}) {}

    core::FeedNotifier& feed() { return providers_.read(core::feedProvider); }
    qint64 sharesOf(const QString& postId)
    {
        // A post the feed does not hold gives -1, which cannot be mistaken for a count of zero.
        const auto post = core::findPost(feed().state().posts, postId);
        return post ? post->sharesCount() : -1;
    }

    // Our post with two pictures on the wall, its card shown and its share sheet open.
    QString shareOwnPost()
    {
        awaitTask(feed().createPost(u"Họp tổng kết quý"_s, true,
                                    {.mediaUrls = {u"mxc://hs/first"_s, u"mxc://hs/second"_s},
                                     .targetGroupName = u"Nhóm dự án"_s,
                                     .targetGroupRoomId = QString::fromStdString(room_)}));
        // ASSERT macros work only in functions returning void, so failures here are merely
        // recorded. The empty check below keeps front() off an empty list, and the callers stop by
        // asserting on panel().
        EXPECT_FALSE(feed().state().posts.isEmpty());
        const QString postId = feed().state().posts.isEmpty() ? QString() : feed().state().posts.front().id();
        EXPECT_TRUE(postId.startsWith(u'$'));
        show(u"import Tessaly.Social\nSnackBarHost { anchors.fill: parent\n"
             "PostCard { objectName: \"card\"; width: parent.width; postId: \"%1\" } }"_s.arg(postId));
        click(item(u"postShare"_s));
        EXPECT_NE(panel(), nullptr);
        return postId;
    }
    // The wall's entry in the sheet's strip.
    QQuickItem* wallEntry()
    {
        // The entries are named by their position in the strip, so the room id is first turned
        // into an index and the item is then looked up as shareRoom_ plus that index.
        const QVariantList rooms = share()->property("rooms").toList();
        for (qsizetype i = 0; i < rooms.size(); ++i) {
            if (rooms.at(i).toMap().value(u"roomId"_s).toString() == QString::fromStdString(room_))
                return item(u"shareRoom_%1"_s.arg(i), panel());
        }
        ADD_FAILURE() << "the wall is not offered";
        return nullptr;
    }
    // We hand the room to the colleague, who then lets only themselves write messages.
    void colleagueSilencesUs()
    {
        // Our event comes first, because the colleague's own change below relies on the 100 it
        // grants. We keep 50, which falls short of the 100 now needed to change the levels again.
        Json levels = {{"users", {{own_, 50}, {peerId_, 100}}},
                       {"users_default", 0},
                       {"events", {{"m.room.power_levels", 100}}},
                       {"events_default", 0},
                       {"state_default", 50}};
        awaitTask(client().api()->sendStateEvent(room_, "m.room.power_levels", "", levels));
        // Both types are raised because a message in an encrypted room is sent as
        // m.room.encrypted. With our 50 against the required 100, either kind of send is refused.
        levels["events"] = {{"m.room.message", 100}, {"m.room.encrypted", 100}, {"m.room.power_levels", 100}};
        ASSERT_TRUE(tessaly::testing::ok(peer_.run(
            {{"command", "put_state"}, {"room_id", room_}, {"type", "m.room.power_levels"}, {"content", levels}})));
        // Our client has to see the new levels before the test goes on, or the share could still
        // run on the old ones. Our own event above names no level for m.room.message, so it reads
        // as 0 here and only the colleague's event, with 100, ends the wait.
        ASSERT_TRUE(tessaly::testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
            const auto room = client().getRoomById(room_);
            const auto state = room ? room->state("m.room.power_levels") : std::nullopt;
            return state && state->content.value("/events/m.room.message"_json_pointer, 0) == 100;
        }));
    }
};

TEST_P(SharePostDevserverTest, TheColleagueReadsExactlyTheLinesOfTheSharedPost)
{
    const QString postId = shareOwnPost();
    ASSERT_NE(panel(), nullptr);
    // Taken before the click, since the test expects one more than this and not a fixed number.
    const qint64 before = sharesOf(postId);
    QQuickItem* entry = wallEntry();
    ASSERT_NE(entry, nullptr);
    // The post as the feed holds it when shared: once the sync has brought it back, its
    // pictures are the homeserver's download addresses instead of the mxc ones it was made with.
    const std::optional<core::PostDto> shared = core::findPost(feed().state().posts, postId);
    ASSERT_TRUE(shared && !shared->mediaUrls().isEmpty());
    click(entry);
    // On a timeout the panel's own message is printed, because a refused send reports there and
    // not in the page's snack bar.
    ASSERT_TRUE(until([&] { return scene_->property("message").toString() == u"✅ Đã gửi bài viết tới Nhóm dự án"_s; }))
        << (panel() ? panel()->property("message").toString().toStdString() : std::string());
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(sharesOf(postId), before + 1);
    // Whatever form the address had in the feed, it must lead back to the first of the two
    // pictures the post was made with.
    EXPECT_EQ(core::socialMediaMxc(shared->mediaUrls().front()), u"mxc://hs/first"_s);

    const QString lines = u"📢 [Chia sẻ bài viết từ Nhật ký]\n👤 Tác giả: "_s + shared->author().displayName().value_or(QString())
                          + u"\n📝 \"Họp tổng kết quý\"\n🔗 "_s + core::publicPostLink(postId)
                          + u"\n\U0001F5BC\uFE0F "_s + shared->mediaUrls().front();
    // Waits on the colleague's side until this exact body arrives from us, as delivery may lag
    // behind our snack bar.
    EXPECT_TRUE(tessaly::testing::ok(peer_.run({{"command", "expect"},
                                                {"room_id", room_},
                                                {"sender", own_},
                                                {"body", lines.toStdString()},
                                                {"timeout", tessaly::testing::kAwaitCeilingSeconds}})))
        << lines.toStdString();
    // The wait above would also pass with a second message around. Comparing the whole list of our
    // bodies shows that the share was sent once and that nothing else came with it.
    const Json bodies = peer_.run({{"command", "messages_from"}, {"room_id", room_}, {"sender", own_}});
    EXPECT_EQ(bodies.value("bodies", Json::array()), Json::array({lines.toStdString()}));
}

TEST_P(SharePostDevserverTest, ASendWhereWeMayNotWriteKeepsTheSheetAndTheCount)
{
    const QString postId = shareOwnPost();
    ASSERT_NE(panel(), nullptr);
    // Has to follow shareOwnPost(), because creating the post in this room needs the right that is
    // taken away here.
    ASSERT_NO_FATAL_FAILURE(colleagueSilencesUs());
    const qint64 before = sharesOf(postId);
    QQuickItem* entry = wallEntry();
    ASSERT_NE(entry, nullptr);
    click(entry);
    ASSERT_TRUE(until([&] { return panel() && !panel()->property("message").toString().isEmpty(); }));
    const QString message = panel()->property("message").toString();
    EXPECT_TRUE(message.startsWith(u"Lỗi gửi tin nhắn: "_s)) << message.toStdString();
    EXPECT_GT(message.size(), u"Lỗi gửi tin nhắn: "_s.size()) << "the reason follows";
    EXPECT_NE(panel(), nullptr) << "the sheet stays";
    EXPECT_EQ(sharesOf(postId), before);
    // The error belongs to the sheet, so the page's snack bar below it must stay empty.
    EXPECT_TRUE(scene_->property("message").toString().isEmpty());
}

// Runs each test twice, with false reported as clear and true as encrypted.
INSTANTIATE_TEST_SUITE_P(ClearAndEncrypted, SharePostDevserverTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "encrypted" : "clear"; });

} // namespace
} // namespace tessaly::features::social
