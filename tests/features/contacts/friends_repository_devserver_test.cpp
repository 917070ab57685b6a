/*
 * Runs the real friends repository and its actions against a devserver, with a matrix-nio script
 * as the other user. The script creates rooms and invitations, the client learns of them through
 * sync, and the tests read the lists, answer through the notifier and then compare room
 * memberships with the account data on the homeserver. Both sources matter: a joined direct room
 * makes a friend even when accepted_friends does not name him. Memberships have to be awaited
 * after an action, while the account data can be read as soon as the action has ended.
 */
#include "features/contacts/providers/friends_providers.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_error.h"
#include "tests/core/rooms/room_service_fixture.h"
#include "tests/platform/matrix/nio_peer_process.h"

namespace tessaly::features::contacts {
namespace {

using namespace Qt::StringLiterals;
using core::FriendDto;
using core::FriendRequestDto;
using tessaly::testing::awaitTask;
using Json = nlohmann::ordered_json;

constexpr const char* kNioPassword = "nio-pw-friends";

// Friend requests between the session signed in to the devserver and a
// matrix-nio user.
class FriendsDevserverTest : public core::RoomServiceDevserverTest {
protected:
    void SetUp() override
    {
        core::RoomServiceDevserverTest::SetUp();
        // A skip or a fatal failure in the base class only returns from its own SetUp, so it has
        // to be asked for here; otherwise the peer would be registered without a working session.
        if (IsSkipped() || HasFatalFailure())
            return;
        url_ = server_.url().toString();
        nioUser_ = QString::fromStdString(tessaly::testing::uniqueLocalpart("nio-friend"));
        nioUserId_ = tessaly::testing::registerPeerAccount(url_, nioUser_, kNioPassword);
        ASSERT_FALSE(nioUserId_.isEmpty());
        ownId_ = session().userId().value_or(QString());
    }

    // The step's output, its last line trimmed; fails the test when the step failed.
    QString nio(const QStringList& arguments)
    {
        // The script expects the step first, then server, user and password, then the step's own
        // arguments. So {"create", name, id} is run as create, url, user, password, name, id.
        const auto result = tessaly::testing::runNioPeer(QStringList{arguments.first(), url_, nioUser_, kNioPassword} +
                                                         arguments.mid(1));
        EXPECT_TRUE(tessaly::testing::nioPeerSucceeded(result)) << arguments.first().toStdString();
        // Trimming comes first, because section(-1) takes what follows the last newline:
        // "note\n!r:x\n" gives "!r:x", but untrimmed it would give an empty string.
        return QString::fromUtf8(result.standardOutput).trimmed().section(u'\n', -1);
    }
    // nio's friend request: a direct room inviting us, and its greeting.
    QString requestFromNio()
    {
        const QString roomId = nio({"invite-direct", ownId_, "Nio Bạn"});
        nio({"send", roomId, "m.room.message", R"({"msgtype":"m.text","body":"Xin chào, kết bạn nhé!"})"});
        // Returns only after the client has seen the invitation, so the tests can read the pending
        // list straight away.
        EXPECT_TRUE(until([&] { return roomMembership(roomId) == "invite"; })) << "the invitation reaches us";
        return roomId;
    }
    // Empty for a room the service does not know. That is why the tests for a declined room ask
    // for anything but "invite" instead of "leave".
    static std::string roomMembership(const QString& roomId)
    {
        const auto room = rooms().getRoomById(roomId);
        return room ? room->membership() : std::string();
    }
    static bool until(const std::function<bool()>& condition)
    {
        return tessaly::testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, condition);
    }
    // "accepted_friends" as the homeserver holds it; empty when there is none.
    QStringList acceptedFriendsOnServer() const
    {
        // Goes to the API and not to what the client has synced, so the result does not depend on
        // a sync having happened since the last action.
        const auto api = client().api();
        const std::string own = ownId_.toStdString();
        const std::string type = "im.veska.social.friends";
        QStringList ids;
        try {
            const Json content = awaitTask(api->accountData(own, type));
            for (const Json& id : content.value("accepted_friends", Json::array()))
                ids.append(QString::fromStdString(id.get<std::string>()));
        } catch (const platform::matrix::MatrixError& error) {
            // An account that never recorded a friend has no such event, and the server answers
            // M_NOT_FOUND. Any other Matrix error fails the test.
            EXPECT_EQ(error.errcode(), "M_NOT_FOUND");
        }
        return ids;
    }
    static QStringList friendIds(const std::vector<FriendDto>& friends)
    {
        QStringList ids;
        for (const FriendDto& entry : friends)
            ids.append(entry.matrixId());
        return ids;
    }

    // Lists are read through this object, while actions_ answers through a repository of its own.
    // What one does shows up in the other, so the state they share lies outside both objects.
    FriendsRepository repository_;
    FriendsActionsNotifier actions_{std::make_shared<FriendsRepository>()};
    QString url_;
    QString nioUser_;
    QString nioUserId_;
    QString ownId_;
};

TEST_F(FriendsDevserverTest, AFriendRequestFromNioIsReceivedAndAcceptingItRecordsNioAsFriend)
{
    const QString roomId = requestFromNio();
    const auto pending = awaitTask(repository_.getPendingRequests());
    ASSERT_EQ(pending.size(), 1u);
    // A request has no id of its own: it is the room's id, and the same value is passed on to
    // accept or reject.
    EXPECT_EQ(pending[0].id(), roomId);
    EXPECT_EQ(pending[0].senderId(), nioUserId_);
    EXPECT_EQ(pending[0].receiverId(), ownId_);
    EXPECT_EQ(pending[0].status(), u"PENDING"_s);
    EXPECT_EQ(pending[0].message(), u"Lời mời kết nối trò chuyện"_s);
    EXPECT_TRUE(awaitTask(repository_.getSentRequests()).empty());
    EXPECT_TRUE(awaitTask(repository_.getFriends()).empty());

    awaitTask(actions_.acceptRequest(roomId));
    // The actions put their errors into the value instead of raising them, so this check is what
    // shows that the accept worked.
    EXPECT_TRUE(actions_.value().hasData());
    EXPECT_EQ(acceptedFriendsOnServer(), QStringList{nioUserId_});
    ASSERT_TRUE(until([&] { return roomMembership(roomId) == "join"; }));
    EXPECT_TRUE(awaitTask(repository_.getPendingRequests()).empty());
    const auto friends = awaitTask(repository_.getFriends());
    // Nio is now named twice, by accepted_friends and by the joined direct room, yet must appear
    // in the list once.
    ASSERT_EQ(friendIds(friends), QStringList{nioUserId_}) << "listed once, from its room";
    EXPECT_EQ(friends[0].displayName(), u"Nio Bạn"_s);
    // In a friend entry userId is the owner of the list, the account itself; the friend is in
    // matrixId.
    EXPECT_EQ(friends[0].userId(), ownId_);

    // Unfriending keeps the joined direct room, and with it the friend.
    awaitTask(actions_.unfriend(nioUserId_));
    EXPECT_TRUE(acceptedFriendsOnServer().isEmpty());
    EXPECT_EQ(friendIds(awaitTask(repository_.getFriends())), QStringList{nioUserId_});
}

TEST_F(FriendsDevserverTest, AnsweringAGroupInvitationNeverChangesFriendships)
{
    // Nio is made an accepted friend first. With him already in the list, a group accept that
    // added him again and a group reject that removed him would both show in the final comparison.
    const QString directId = requestFromNio();
    awaitTask(actions_.acceptRequest(directId));
    ASSERT_EQ(acceptedFriendsOnServer(), QStringList{nioUserId_});

    const QString joinedGroup = nio({"create", "Nhóm Dự án", ownId_});
    const QString declinedGroup = nio({"create", "Nhóm Bóng đá", ownId_});
    ASSERT_TRUE(until([&] {
        return roomMembership(joinedGroup) == "invite" && roomMembership(declinedGroup) == "invite";
    }));
    QStringList messages;
    for (const FriendRequestDto& request : awaitTask(repository_.getPendingRequests()))
        messages.append(request.message());
    // Sorted because the order of the pending list is not part of what is tested; "Bóng đá" then
    // comes before "Dự án".
    messages.sort();
    EXPECT_EQ(messages, (QStringList{u"Lời mời tham gia nhóm \"Nhóm Bóng đá\""_s,
                                     u"Lời mời tham gia nhóm \"Nhóm Dự án\""_s}));

    awaitTask(actions_.acceptRequest(joinedGroup));
    EXPECT_TRUE(actions_.value().hasData());
    awaitTask(actions_.rejectRequest(declinedGroup));
    EXPECT_TRUE(actions_.value().hasData());
    // Both outcomes are awaited together, so neither answer can still be under way when the
    // account data is read.
    ASSERT_TRUE(until([&] {
        return roomMembership(joinedGroup) == "join" && roomMembership(declinedGroup) != "invite";
    }));
    EXPECT_EQ(acceptedFriendsOnServer(), QStringList{nioUserId_}) << "the inviter stays a friend, added by neither";
}

TEST_F(FriendsDevserverTest, RejectingAFriendRequestLeavesTheRoomAndOurOwnRequestIsSent)
{
    const QString roomId = requestFromNio();
    awaitTask(actions_.rejectRequest(roomId));
    EXPECT_TRUE(actions_.value().hasData());
    ASSERT_TRUE(until([&] { return roomMembership(roomId) != "invite"; }));
    EXPECT_TRUE(awaitTask(repository_.getPendingRequests()).empty());
    EXPECT_TRUE(acceptedFriendsOnServer().isEmpty());

    // Our own request: a direct room that invites nio.
    const QString ours = awaitTask(rooms().createDM(nioUserId_));
    ASSERT_TRUE(until([&] { return roomMembership(ours) == "join"; }));
    const auto sent = awaitTask(repository_.getSentRequests());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id(), ours);
    EXPECT_EQ(sent[0].senderId(), ownId_);
    EXPECT_EQ(sent[0].receiverId(), nioUserId_);
    EXPECT_EQ(sent[0].message(), u"Đang chờ phản hồi kết nối"_s);
    // Nothing was written to accepted_friends in this test, so the entry comes from the room
    // alone.
    EXPECT_EQ(friendIds(awaitTask(repository_.getFriends())), QStringList{nioUserId_})
        << "a joined direct room with an invited peer counts as a friend too";
    // Asks nio's side as well, which shows that the invitation reached him through the server and
    // is not just our local view.
    const QString invitedTo = nio({"invited"});
    EXPECT_TRUE(invitedTo.contains(ours)) << invitedTo.toStdString();
}

// The devserver hands the invitations of an ignored user on, as a server that does not filter them.
TEST_F(FriendsDevserverTest, ABlockedUsersRequestIsNotListedUntilHeIsUnblocked)
{
    awaitTask(client().ignoreUser(nioUserId_.toStdString()));
    // The helper waits until the invitation has reached the client, so the empty list below comes
    // from the repository leaving out a blocked sender and not from a missing invitation.
    const QString whileBlocked = requestFromNio();
    EXPECT_TRUE(awaitTask(repository_.getPendingRequests()).empty());

    awaitTask(client().unignoreUser(nioUserId_.toStdString()));
    const QString afterwards = requestFromNio();
    QStringList listed;
    for (const FriendRequestDto& request : awaitTask(repository_.getPendingRequests()))
        listed.append(request.id());
    // Only the request made after unblocking is required to be listed; whether the earlier one
    // comes back is left open.
    EXPECT_TRUE(listed.contains(afterwards)) << listed.join(u' ').toStdString();
    EXPECT_NE(whileBlocked, afterwards);
}

TEST_F(FriendsDevserverTest, AFailedJoinIsTheActionsErrorAndSkipsTheSocialStep)
{
    const QString roomId = requestFromNio();
    // Our client still holds the invitation that nio then withdraws.
    stopSync();
    // The room id stands inside a path, so its ! and : are percent-encoded: !r:x becomes
    // rooms/%21r%3Ax/kick.
    const QString kick = u"rooms/"_s + QString::fromUtf8(QUrl::toPercentEncoding(roomId)) + u"/kick"_s;
    nio({"request", "POST", kick, "--body", u"{\"user_id\": \""_s + ownId_ + u"\"}"_s});
    // With sync stopped, the room still counts as an invitation here, so the accept goes ahead and
    // it is the server that refuses the join.
    awaitTask(actions_.acceptRequest(roomId));
    EXPECT_TRUE(actions_.value().hasError()) << "the join is refused";
    // The join comes before the friend is recorded, so a refused join must leave accepted_friends
    // as it was.
    EXPECT_TRUE(acceptedFriendsOnServer().isEmpty());
}

} // namespace
} // namespace tessaly::features::contacts
