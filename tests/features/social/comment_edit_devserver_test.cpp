/*
 * Edits one comment in a Matrix room and checks the result from both sides: the local feed state
 * and the events the peer reads. The fixture puts a feed notifier into its own provider container;
 * CommentActions works over that container and reports through the messenger. The test first lets
 * an edit through, then changes the room's power levels so that the next one is refused and the
 * earlier text must stay. It runs once for a clear room and once for an encrypted one.
 */
#include "core/social/feed/feed_action_rules.h"
#include "core/social/feed/feed_notifier.h"
#include "features/social/widgets/comment_actions.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"
#include "tests/core/social/social_reaction_room.h"
#include "tests/core/run_until.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/in_memory_secure_storage.h"

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;
using core::Json;
using testing::awaitTask;

// Our comment in a group room shared with a matrix-nio colleague, clear or encrypted, edited through
// the comment actions over the account's own feed holder.
class CommentEditDevserverTest : public core::SocialReactionRoomTest {
protected:
    void SetUp() override
    {
        core::SocialReactionRoomTest::SetUp();
        // A skip or a fatal failure in the base set-up returns only from that function, so it has
        // to be checked before the steps that build on it.
        if (IsSkipped() || HasFatalFailure())
            return;
        core::setCredentialStoreForTesting(&secure_);
        providers_.override(core::feedProvider, std::make_unique<core::FeedNotifier>());
        feed().start();
        ASSERT_TRUE(testing::runUntil([&] { return feed().activeUserId() && !feed().state().isLoading; }));
        actions_.setContext(&messenger_);
    }
    void TearDown() override
    {
        // Drops the pointer to secure_ before the fixture's members are destroyed. GoogleTest
        // calls TearDown after a skipped or failed SetUp too, so this also runs when no store was
        // set.
        core::setCredentialStoreForTesting(nullptr);
        core::SocialReactionRoomTest::TearDown();
    }
    core::FeedNotifier& feed() { return providers_.read(core::feedProvider); }
    QString contentOf(const QString& postId, const QString& commentId)
    {
        // An unknown comment gives an empty string, so a comparison fails instead of reading an
        // empty optional.
        const auto comment = core::findComment(feed().state().commentsByPost.value(postId), commentId);
        return comment ? comment->content() : QString();
    }
    bool awaitMessage(const QString& expected)
    {
        return testing::runUntil([&] { return messenger_.message() == expected; });
    }
    // The colleague's level stays; ours drops below what comments now need, in the clear and encrypted.
    void closeCommentsToUs()
    {
        // Starts from the room's current levels, because a new state event replaces the whole
        // content and would drop the entries it leaves out.
        Json levels = client().getRoomById(room_)->state("m.room.power_levels")->content;
        levels["users"][own_] = 50;
        levels["users"][peerId_] = 100;
        levels["events"]["app.social.comment"] = 100;
        // In an encrypted room the comment travels as m.room.encrypted, so a limit on
        // app.social.comment alone would not stop it there.
        levels["events"]["m.room.encrypted"] = 100;
        awaitTask(client().api()->sendStateEvent(room_, "m.room.power_levels", "", levels));
        // Sending is not enough: the client's own copy of the room state has to show the new level
        // before the test goes on.
        ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
            const auto state = client().getRoomById(room_)->state("m.room.power_levels");
            return state && state->content.value("/events/app.social.comment"_json_pointer, 0) == 100;
        }));
    }

    testing::TemporaryPreferences preferences_;
    testing::InMemorySecureStorage secure_;
    platform::ProviderContainer providers_;
    widgets::SnackBarMessenger messenger_;
    CommentActions actions_{providers_};
};

TEST_P(CommentEditDevserverTest, AnEditCountsOnlyOnceTheRoomTookItsEvent)
{
    const QString room = QString::fromStdString(room_);
    awaitTask(feed().createPost(u"Bài nhóm"_s, true, {.targetGroupName = u"Nhóm dự án"_s, .targetGroupRoomId = room}));
    const QString post = feed().state().posts.front().id();
    awaitTask(feed().addComment(post, u"Bản đầu"_s));
    const QString comment = feed().state().commentsByPost.value(post).front().id();
    ASSERT_TRUE(comment.startsWith(u'$'));
    actions_.setPostId(post);

    // True says only that the save was taken up. The refused edit further down returns true as
    // well, so the outcome is read from the messenger.
    ASSERT_TRUE(actions_.saveEdit(comment, u" Bản sửa "_s));
    ASSERT_TRUE(awaitMessage(u"Đã cập nhật bình luận"_s));
    EXPECT_EQ(contentOf(post, comment), u"Bản sửa"_s);
    // The peer reads two events, the comment and its edit: the edit is an event of its own that
    // names the first through m.replace and carries the new text in m.new_content, while body
    // holds a fallback starting with "* ".
    const Json events = ownEventsReadByPeer("app.social.comment", 2);
    ASSERT_EQ(events.size(), 2u);
    const Json& edit = events[1]["content"];
    EXPECT_EQ(edit.value("body", ""), "* Bản sửa");
    EXPECT_EQ(edit.value("/m.new_content/content"_json_pointer, ""), "Bản sửa");
    EXPECT_EQ(edit.value("/m.relates_to/rel_type"_json_pointer, ""), "m.replace");
    EXPECT_EQ(edit.value("/m.relates_to/event_id"_json_pointer, ""), comment.toStdString());

    // An ASSERT inside the helper leaves only the helper, so its failure has to be caught here to
    // end the test.
    ASSERT_NO_FATAL_FAILURE(closeCommentsToUs());
    messenger_.hideCurrent();
    ASSERT_TRUE(actions_.saveEdit(comment, u"Bản ba"_s));
    ASSERT_TRUE(testing::runUntil([&] { return messenger_.message().startsWith(u"Không thể cập nhật bình luận: "_s); }))
        << messenger_.message().toStdString();
    EXPECT_EQ(contentOf(post, comment), u"Bản sửa"_s);
    // What the next sync reads keeps the text everyone else sees.
    awaitTask(feed().refresh());
    EXPECT_EQ(contentOf(post, comment), u"Bản sửa"_s);
}

INSTANTIATE_TEST_SUITE_P(ClearAndEncrypted, CommentEditDevserverTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "encrypted" : "clear"; });

} // namespace
} // namespace tessaly::features::social
