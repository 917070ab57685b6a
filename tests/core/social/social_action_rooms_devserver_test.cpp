/*
 * Runs the gathering of social rooms, and the choice of the room an action goes to, against a live
 * homeserver. The first test builds rooms of several kinds, lets the colleague post and send two
 * invitations, and waits until the local store holds them before it calls the service. Rooms are
 * gathered first and single targets resolved afterwards on the same service instance. The second
 * test starts a server that holds back a join answer, so that a sign-out falls between the request
 * and its answer.
 */
#include "platform/matrix/matrix_store.h"
#include "tests/core/social/social_peer_fixture.h"
#include "tests/platform/matrix/devserver_client.h"

namespace tessaly::core {
namespace {

// Keeps the order of the rooms, which the check on the first gathered room relies on.
QStringList idsOf(const std::vector<platform::matrix::Room>& rooms)
{
    QStringList ids;
    for (const platform::matrix::Room& room : rooms)
        ids << QString::fromStdString(room.id());
    return ids;
}

TEST_F(SocialPeerDevserverTest, ActionsLandOnlyInTheGatheredRoomThatHoldsTheirTarget)
{
    const QString wall = createRoom("Tường", {{"creation_content", {{"type", "app.social.timeline"}}}});
    const QString group = createRoom("Nhóm dự án");
    const QString direct = createRoom("", {{"is_direct", true}});
    const QString space = createRoom("Không gian", {{"creation_content", {{"type", "m.space"}}}});
    // The is_direct flag of a room creation marks invitations; what makes a client treat a room as
    // a direct chat is the m.direct account data, a map from the other user's id to a list of room
    // ids.
    awaitTask(client().api()->setAccountData(own.toStdString(), "m.direct", {{peerId.toStdString(), {direct.toStdString()}}}));
    awaitTask(client().api()->setAccountData(own.toStdString(), "app.social.spaces", {{"public_room_id", wall.toStdString()}}));
    const QStringList ids = peerPlays({group}, Json::array({
        {{"room", group.toStdString()}, {"type", "app.social.post"}, {"content", {{"body", "Họp nhé"}}}},
        {{"create", "Tường của Lan"}, {"invite", own.toStdString()}, {"creation_type", "app.social.timeline"}},
        {{"create", "Bảng tin Công khai"}, {"invite", own.toStdString()}},
    }));
    ASSERT_EQ(ids.size(), 3);
    const QString socialInvite = ids[1];
    const QString namedInvite = ids[2];
    // The gathering reads what sync has brought in, so rooms, invitations and account data must
    // have arrived first. The membership of the timeline-typed invitation is left open here, while
    // the named one must still be an invite.
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
        const auto a = client().getRoomById(socialInvite.toStdString());
        const auto b = client().getRoomById(namedInvite.toStdString());
        const auto d = client().getRoomById(direct.toStdString());
        return a && b && b->membership() == "invite" && d
               && d->directPeer(own.toStdString()) && client().database().accountData("app.social.spaces");
    }));

    auto& social = MatrixSocialService::instance();
    const QStringList gathered = idsOf(awaitTask(social.collectJoinedSocialRooms(&client())));
    EXPECT_EQ(gathered.first(), wall);
    EXPECT_TRUE(gathered.contains(group));
    EXPECT_FALSE(gathered.contains(direct));
    EXPECT_FALSE(gathered.contains(space));
    EXPECT_FALSE(gathered.contains(socialInvite)) << "accepted in the background, not part of this gathering";

    // The wall of a colleague we share a direct chat with is joined unasked; a chat that only has a social
    // name waits for the user.
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
        const auto room = client().getRoomById(socialInvite.toStdString());
        return room && room->membership() == "join";
    }));
    EXPECT_EQ(client().getRoomById(namedInvite.toStdString())->membership(), "invite");

    struct Case {
        std::optional<QString> hint;
        QString target;
        std::optional<QString> room;
    };
    // The post ids[0] lies in the group. Hinting at the wall still gives the wall, so a known room
    // wins over the target's own. The unknown hint "!left:localhost" is dropped and the group is
    // found through the event. A target that no room holds gives no room, whether or not it looks
    // like an event id.
    const Case cases[] = {
        {wall, ids[0], wall},
        {QStringLiteral("!left:localhost"), ids[0], group},
        {std::nullopt, QStringLiteral("$nowhere"), std::nullopt},
        {std::nullopt, QStringLiteral("post_local_only"), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(awaitTask(social.resolveSocialActionRoom(c.hint, c.target)), c.room) << c.target.toStdString();
}

// The server holds the answer to the first join back while the test signs out.
class SocialJoinHeldTest : public SocialDevserverTest {
protected:
    SocialJoinHeldTest() : SocialDevserverTest({"--hold-path", "/join/", "--hold-first", "1"}) {}
};

TEST_F(SocialJoinHeldTest, AGatheringWhoseJoinIsAnsweredAfterTheSignOutGathersNothing)
{
    // A recorded story room the account is not in: the gathering joins it first.
    awaitTask(client().api()->setAccountData(ownId(), "app.social.spaces", {{"story_room_id", "!absent:localhost"}}));
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                   [&] { return client().database().accountData("app.social.spaces").has_value(); }));
    // A joined group gives the gathering something it could return, so an empty result cannot come
    // from an account without rooms.
    const QString group = QString::fromStdString(awaitTask(client().api()->createRoom({{"name", "Nhóm dự án"}})));
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
        const auto room = client().getRoomById(group.toStdString());
        return room && room->membership() == "join";
    }));

    // The task is started but not awaited, and runs until it waits for the join. One held answer
    // proves that the request is under way; only then may the sign-out run, and the answer is
    // released after it. Releasing earlier would let the join finish while still signed in.
    auto gathering = social().collectJoinedSocialRooms(&client());
    ASSERT_EQ(testing::awaitHeldAnswers(server_.url()), 1);
    awaitTask(session().logout());
    testing::releaseHeldAnswers(server_.url());
    EXPECT_TRUE(awaitTask(std::move(gathering)).empty());
}

} // namespace
} // namespace tessaly::core
