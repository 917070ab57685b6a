/*
 * Drives the requests page and the friend list of the running app against a devserver, with a
 * matrix-nio script as the other user. Each test signs in, lets nio invite the account, answers on
 * the page and then checks three places: the snack bar, the room membership the client learns
 * through sync, and the accepted_friends list in the account data. The invitation must have
 * reached the client before the page is opened, which is why the helpers wait for the "invite"
 * membership first.
 */
#include "core/rooms/matrix_room_service.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "tests/features/contacts/friends_devserver_fixture.h"
#include "tests/support/next_signal.h"

#include <QUrl>

namespace tessaly::features::contacts {
namespace {

using platform::matrix::Json;
using tessaly::testing::awaitTask;
using tessaly::testing::nioPeerSucceeded;

// A friend request from a matrix-nio user answered on the requests page, and
// the friendship ended on the friend list, read back from the account data.
class FriendRequestsDevserverTest : public tessaly::testing::FriendsDevserverTest {
protected:
    // Asks the homeserver through the API on each call. A read that throws counts as an empty
    // list, and entries that are not strings are passed over.
    QStringList acceptedFriends()
    {
        Json content;
        try {
            content = awaitTask(
                service().client().api()->accountData(ownId().toStdString(), "im.veska.social.friends"));
        } catch (const std::exception&) {
            return {};
        }
        QStringList ids;
        for (const Json& id : content.value("accepted_friends", Json::array()))
            if (id.is_string())
                ids << QString::fromStdString(id.get<std::string>());
        return ids;
    }
    // Empty when the room service does not know the room, which is different from "leave".
    std::string ownMembership(const QString& roomId)
    {
        const auto room = core::MatrixRoomService::instance(service()).getRoomById(roomId);
        return room ? room->membership() : std::string();
    }
    // Membership changes arrive with a sync, so the condition is tied to the synced signal instead
    // of being checked once after an action.
    bool awaitMembership(const QString& roomId, const std::string& membership)
    {
        return tessaly::testing::waitUntil(&service().client(), &platform::matrix::MatrixClient::synced,
                                           [&] { return ownMembership(roomId) == membership; });
    }
    // nio's direct room that invites us, with his greeting in it.
    QString nioRequest()
    {
        const auto created = nio({QStringLiteral("invite-direct"), ownId(), QStringLiteral("Bình Nio")});
        EXPECT_TRUE(nioPeerSucceeded(created));
        // The script prints the new room's id; the trailing newline has to go, because the id is
        // compared with memberships and becomes part of the card's object name.
        const QString roomId = QString::fromUtf8(created.standardOutput).trimmed();
        EXPECT_TRUE(nioPeerSucceeded(nio({QStringLiteral("send"), roomId, QStringLiteral("m.room.message"),
                                          QStringLiteral(R"({"msgtype": "m.text", "body": "Chào An!"})")})));
        EXPECT_TRUE(awaitMembership(roomId, "invite"));
        return roomId;
    }
};

TEST_F(FriendRequestsDevserverTest, AcceptingNiosRequestJoinsAndRecordsHimAsAcceptedFriendThenUnfriendingRemovesHim)
{
    ASSERT_NO_FATAL_FAILURE(signInAs("an"));
    const QString roomId = nioRequest();

    navigate(QStringLiteral("/friend-requests"), true);
    ASSERT_EQ(page()->objectName(), QStringLiteral("friendRequestsScreen"));
    // Cards are named after the room, so a request can be found without knowing its place in the
    // list.
    const QString card = QStringLiteral("request_") + roomId;
    ASSERT_TRUE(awaitShown(card));
    EXPECT_EQ(view_.findItem(QStringLiteral("requestName"), anywhere(card))->property("text").toString(),
              QStringLiteral("Bình Nio"));
    // The card shows the app's own wording for a direct invitation, not the greeting nio sent into
    // the room.
    EXPECT_EQ(view_.findItem(QStringLiteral("requestMessage"), anywhere(card))->property("text").toString(),
              QStringLiteral("Lời mời kết nối trò chuyện"));
    tessaly::testing::saveViewShot(view_.window(), QStringLiteral("friend_requests_received"));

    clickAnywhere(QStringLiteral("requestAccept"), anywhere(card));
    EXPECT_EQ(awaitSnackBar(), QStringLiteral("Đã chấp nhận lời mời kết bạn"));
    // Read without waiting: by the time the snack bar confirms the answer, the account data has
    // already been written. The membership below still needs a wait, since it comes back with a
    // sync.
    EXPECT_TRUE(acceptedFriends().contains(nioId_));
    ASSERT_TRUE(awaitMembership(roomId, "join"));

    navigate(QStringLiteral("/friends"), true);
    ASSERT_EQ(page()->objectName(), QStringLiteral("friendListScreen"));
    const QString row = QStringLiteral("friend_") + nioId_;
    ASSERT_TRUE(awaitShown(row));
    tessaly::testing::saveViewShot(view_.window(), QStringLiteral("friend_list"));
    clickAnywhere(QStringLiteral("friendMore"), anywhere(row));
    clickAnywhere(QStringLiteral("friendMenuUnfriend"));
    clickAnywhere(QStringLiteral("unfriendConfirm"));
    // No snack bar is awaited after unfriending, so the account data is polled until nio's id is
    // gone from it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return !acceptedFriends().contains(nioId_);
        },
        tessaly::testing::kAwaitCeilingMs));
    // The joined direct room keeps him among the friends.
    settle();
    ASSERT_TRUE(awaitShown(row));

    // His chat opens at the room's encoded path.
    clickAnywhere(QStringLiteral("friendChat"), anywhere(row));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return router_->location().startsWith(QStringLiteral("/chats/"));
        },
        tessaly::testing::kAwaitCeilingMs));
    // The room id is percent-encoded as one path segment: an id such as !abc:x becomes %21abc%3Ax.
    EXPECT_EQ(router_->location(), QStringLiteral("/chats/") + QString::fromLatin1(QUrl::toPercentEncoding(roomId)));
}

TEST_F(FriendRequestsDevserverTest, RejectingNiosRequestLeavesTheRoom)
{
    ASSERT_NO_FATAL_FAILURE(signInAs("an"));
    const QString roomId = nioRequest();
    navigate(QStringLiteral("/friend-requests"), true);
    const QString card = QStringLiteral("request_") + roomId;
    ASSERT_TRUE(awaitShown(card));
    clickAnywhere(QStringLiteral("requestReject"), anywhere(card));
    EXPECT_EQ(awaitSnackBar(), QStringLiteral("Đã từ chối lời mời kết bạn"));
    // A room that was left may still be known with "leave" or be unknown to the service, and both
    // count as rejected. The second check is made only when the wait for "leave" ends without
    // success.
    EXPECT_TRUE(awaitMembership(roomId, "leave") || ownMembership(roomId).empty());
    EXPECT_FALSE(acceptedFriends().contains(nioId_));
}

TEST_F(FriendRequestsDevserverTest, AcceptingNiosGroupInvitationJoinsTheGroupAndLeavesTheFriendsAlone)
{
    ASSERT_NO_FATAL_FAILURE(signInAs("an"));
    const auto created = nio({QStringLiteral("create"), QStringLiteral("Dự án Sao Mai"), ownId()});
    ASSERT_TRUE(nioPeerSucceeded(created));
    const QString roomId = QString::fromUtf8(created.standardOutput).trimmed();
    ASSERT_TRUE(awaitMembership(roomId, "invite"));

    navigate(QStringLiteral("/friend-requests"), true);
    const QString card = QStringLiteral("request_") + roomId;
    ASSERT_TRUE(awaitShown(card));
    // A room made with the "create" step is an ordinary group, so the card names the group where a
    // direct invitation has the chat wording.
    EXPECT_EQ(view_.findItem(QStringLiteral("requestMessage"), anywhere(card))->property("text").toString(),
              QStringLiteral("Lời mời tham gia nhóm \"Dự án Sao Mai\""));
    clickAnywhere(QStringLiteral("requestAccept"), anywhere(card));
    // The confirmation is the same as for a friend request; what sets a group apart is that
    // accepted_friends does not gain the inviter, as checked below.
    EXPECT_EQ(awaitSnackBar(), QStringLiteral("Đã chấp nhận lời mời kết bạn"));
    EXPECT_TRUE(awaitMembership(roomId, "join"));
    EXPECT_FALSE(acceptedFriends().contains(nioId_));
}

} // namespace
} // namespace tessaly::features::contacts
