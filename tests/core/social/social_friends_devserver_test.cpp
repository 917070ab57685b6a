/*
 * Runs the social service's follow, wall, like and friend-sharing calls against a live homeserver,
 * then checks the outcome in the client's view and in what the server stores. In the follow tests
 * other accounts are scripted through lists of steps that give back room or event ids in step
 * order; in the friend tests one encrypting peer tells whether it can decrypt an event. Peers
 * build their rooms first, then the user's call is awaited, then its effect is read. Reads from
 * the client often need a wait on the synced signal first, while joinedRooms and serverAccountData
 * ask the server directly.
 */
#include "tests/core/social/social_peer_fixture.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/e2ee_peer_process.h"
#include "tests/support/await_ceiling.h"

#include <QTemporaryDir>
#include <QUrl>

namespace tessaly::core {
namespace {

// Gives the follow tests walls made by chosen accounts and a membership check that asks the
// server. A join or leave therefore shows as soon as the server has done it, without waiting for
// the client's sync.
class SocialFollowDevserverTest : public SocialPeerDevserverTest {
protected:
    // A room of that account under an alias of its own choosing, public and world-readable as walls are.
    QString roomUnderAlias(const QString& localpart, const QString& aliasName, const char* creationType)
    {
        // World-readable history lets an account read the room without being a member, which the
        // tests that look at a wall before following depend on. It is set at creation, so that it
        // already covers the first post.
        const Json readable = {{"type", "m.room.history_visibility"},
                               {"state_key", ""},
                               {"content", {{"history_visibility", "world_readable"}}}};
        // The alias name is only the local part: "social_timeline_lan" becomes
        // "#social_timeline_lan:" plus the server name. public_chat lets others join without an
        // invitation. If no id comes back, value(0) gives an empty string, which callers can
        // assert on.
        return playAs(localpart, {},
                      Json::array({{{"create", "Bảng tin"},
                                    {"creation_type", creationType},
                                    {"body", {{"preset", "public_chat"},
                                              {"room_alias_name", aliasName.toStdString()},
                                              {"initial_state", Json::array({readable})}}}}}))
            .value(0);
    }

    // userLocalpart is the user the alias speaks of, who need not be the account that creates the
    // room; the intruder rooms rest on that difference.
    QString aliasName(const char* prefix, const QString& userLocalpart) const
    {
        return QString::fromLatin1(prefix) + userLocalpart;
    }

    // Holds joined rooms only: an invitation or a room that was left is not in the answer. A reply
    // without the key gives an empty list.
    std::vector<std::string> joinedRooms() const
    {
        return nioAsMe({"request", "GET", "joined_rooms"}).value("joined_rooms", std::vector<std::string>());
    }

    static bool contains(const std::vector<std::string>& ids, const QString& id)
    {
        return std::find(ids.begin(), ids.end(), id.toStdString()) != ids.end();
    }
};

// The peer made the room under his timeline alias, while an intruder made the one under the story
// alias with the peer's name. Both aliases fit the peer equally well, so only the rooms' makers
// tell them apart.
TEST_F(SocialFollowDevserverTest, FollowingRecordsOnlyTheWallsTheUserMadeAndUnfollowLeavesThem)
{
    const QString wall = roomUnderAlias(peerLocalpart, aliasName("social_timeline_", peerLocalpart), "app.social.timeline");
    // Someone else took the peer's story alias first.
    const QString intruderLocalpart = QString::fromStdString(testing::uniqueLocalpart("mallory"));
    ASSERT_FALSE(testing::registerPeerAccount(server_.url().toString(), intruderLocalpart, kPeerPassword).isEmpty());
    // An alias belongs to the first room that claims it, so the intruder has to create his before
    // the follow looks it up.
    const QString intruderRoom = roomUnderAlias(intruderLocalpart, aliasName("social_story_", peerLocalpart), "app.social.story");
    ASSERT_FALSE(wall.isEmpty());
    ASSERT_FALSE(intruderRoom.isEmpty());

    // The blanks around the id must be trimmed, since the record is looked up below under the bare
    // id.
    ASSERT_TRUE(awaitTask(social().followUser(u' ' + peerId + u' ')));
    const Json entry = serverAccountData("app.social.following")["following"][peerId.toStdString()];
    const std::string domain = serverName();
    EXPECT_EQ(entry.value("public_room_id", ""), wall.toStdString());
    EXPECT_FALSE(entry.contains("story_room_id")) << "a room another user made under the alias is no wall of his";
    EXPECT_EQ(entry.value("public_alias", ""), "#social_timeline_" + peerLocalpart.toStdString() + ":" + domain);
    // The alias is recorded although its room was turned down; it follows from the user id alone,
    // so no room is needed to write it.
    EXPECT_EQ(entry.value("story_alias", ""), "#social_story_" + peerLocalpart.toStdString() + ":" + domain);
    EXPECT_TRUE(entry["followed_at"].is_string());
    const std::vector<std::string> joined = joinedRooms();
    EXPECT_TRUE(contains(joined, wall));
    // Absence from the joined list is the end state that counts; an invitation or a left room
    // would not show here either.
    EXPECT_FALSE(contains(joined, intruderRoom)) << "left again";

    // Nobody: recorded with both aliases and no rooms.
    const QString nobody = QStringLiteral("@nobody-") + peerLocalpart + u':' + QString::fromStdString(domain);
    // No such account was registered, yet the call returns true: a follow does not depend on
    // finding a wall.
    ASSERT_TRUE(awaitTask(social().followUser(nobody)));
    const Json empty = serverAccountData("app.social.following")["following"][nobody.toStdString()];
    EXPECT_FALSE(empty.contains("public_room_id"));
    EXPECT_TRUE(empty.contains("public_alias"));
    EXPECT_FALSE(awaitTask(social().followUser(own))) << "not oneself";

    // The server already has the record, but isFollowingUser answers from what the client knows,
    // so a sync has to bring the follow in before it is undone.
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                   [&] { return MatrixSocialService::isFollowingUser(peerId); }));
    const QString encoded = QString::fromUtf8(QUrl::toPercentEncoding(peerId));
    // Confirms that '@' became %40 and ':' became %3A. With a plain id the next call could succeed
    // without showing that encoded ids are decoded.
    ASSERT_TRUE(encoded.contains(QStringLiteral("%40")) && encoded.contains(QStringLiteral("%3A")));
    awaitTask(social().unfollowUser(encoded));
    const Json following = serverAccountData("app.social.following")["following"];
    EXPECT_FALSE(following.contains(peerId.toStdString()));
    // The other entry has to survive, which shows that unfollowing takes one key out and keeps the
    // rest of the record.
    EXPECT_TRUE(following.contains(nobody.toStdString()));
    EXPECT_FALSE(contains(joinedRooms(), wall));
    // "%zz" is no valid percent escape, so no user id can come of it; such input throws, unlike
    // one's own id, which followUser answers with false.
    EXPECT_THROW(awaitTask(social().unfollowUser(QStringLiteral("%zz"))), std::invalid_argument);
}

// Takes ensureUserPublicWallSynced through four cases: a user not followed, a followed one whose
// wall was left, a followed one whose alias an intruder holds, and the user himself. The first
// case has to run before any follow, because following the peer changes what the same call may do
// for him.
TEST_F(SocialFollowDevserverTest, AnotherUsersWallIsOnlyReadUntilHeIsFollowedAndThenJoinedWhenHeMadeIt)
{
    const QString wall = roomUnderAlias(peerLocalpart, aliasName("social_timeline_", peerLocalpart), "app.social.timeline");
    const QStringList posted = peerPlays({}, Json::array({{{"room", wall.toStdString()},
                                                           {"type", "app.social.post"},
                                                           {"content", {{"body", "Bài của Lan"}, {"content", "Bài của Lan"}}}}}));
    ASSERT_EQ(posted.size(), 1);
    // This room has a wall's creation type and an invitation for the user, but no alias, so the
    // invitation is the only way to it.
    const QString invitedRoom = peerPlays({}, Json::array({{{"create", "Bảng tin Bạn bè"},
                                                            {"invite", own.toStdString()},
                                                            {"creation_type", "app.social.timeline"}}})).value(0);
    // A second user whose wall alias an intruder took.
    const QString victimLocalpart = QString::fromStdString(testing::uniqueLocalpart("hoa"));
    const QString victimId = testing::registerPeerAccount(server_.url().toString(), victimLocalpart, kPeerPassword);
    const QString intruderLocalpart = QString::fromStdString(testing::uniqueLocalpart("mallory"));
    ASSERT_FALSE(testing::registerPeerAccount(server_.url().toString(), intruderLocalpart, kPeerPassword).isEmpty());
    const QString fake = roomUnderAlias(intruderLocalpart, aliasName("social_timeline_", victimLocalpart), "app.social.timeline");
    ASSERT_FALSE(victimId.isEmpty());
    // Until the client knows of the invitation, not having accepted it would prove nothing.
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                   [&] { return client().getRoomById(invitedRoom.toStdString()).has_value(); }));

    awaitTask(social().ensureUserPublicWallSynced(peerId));
    EXPECT_FALSE(contains(joinedRooms(), wall)) << "looking at his wall follows nobody";
    EXPECT_FALSE(contains(joinedRooms(), invitedRoom)) << "nor does it take his invitations before we follow him";

    // Followed, then left on another device: the next look joins his wall again and loads it.
    ASSERT_TRUE(awaitTask(social().followUser(peerId)));
    // Leaving through the API goes past the social service, so the follow record stays while the
    // membership goes. unfollowUser would have ended both.
    awaitTask(client().api()->leave(wall.toStdString()));
    // Both facts must have arrived: still followed, no longer joined. A room the client does not
    // hold at all counts as left, and testing that first keeps membership() from being called on
    // nothing.
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
        const auto room = client().getRoomById(wall.toStdString());
        return MatrixSocialService::isFollowingUser(peerId) && (!room || room->membership() != "join");
    }));
    awaitTask(social().ensureUserPublicWallSynced(peerId));
    // There is no wait here: when the awaited call ends, the join and the history must already be
    // in the client's own store.
    const auto loaded = client().getRoomById(wall.toStdString());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->membership(), "join");
    // The post was sent before the user first joined, so it can only be stored as part of the
    // room's past.
    EXPECT_TRUE(client().database().event(wall.toStdString(), posted.front().toStdString())) << "its history is stored";

    ASSERT_TRUE(awaitTask(social().followUser(victimId)));
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                   [&] { return MatrixSocialService::isFollowingUser(victimId); }));
    // The follow would now allow a join, so the only thing that speaks against this room is who
    // made it.
    awaitTask(social().ensureUserPublicWallSynced(victimId));
    EXPECT_FALSE(contains(joinedRooms(), fake)) << "a room another user made under his alias is left";

    // Compares counts because no particular room is expected; joining even one more would raise
    // the number.
    const size_t before = joinedRooms().size();
    awaitTask(social().ensureUserPublicWallSynced(own));
    EXPECT_EQ(joinedRooms().size(), before) << "nothing for oneself";
}

// Follows one post through two states. While the wall is only read, the post is in readWallPosts
// and not in posts; once the user has followed and joined, it is the other way round.
TEST_F(SocialFollowDevserverTest, AnUnfollowedWallsPostsAreReadWithoutJoiningAndFollowingKeepsOneCopyOfEach)
{
    const QString wall = roomUnderAlias(peerLocalpart, aliasName("social_timeline_", peerLocalpart), "app.social.timeline");
    // extra is merged over the two text fields, so a caller can add a key such as author_name or
    // replace body and content.
    const auto post = [&](const char* text, Json extra = Json::object()) {
        Json content = {{"body", text}, {"content", text}};
        content.update(extra);
        return Json{{"room", wall.toStdString()}, {"type", "app.social.post"}, {"content", content}};
    };
    // "redact" takes the index of an earlier step, counted from zero: 1 is the second post. The
    // redaction is an event too, hence three ids for two posts.
    const QStringList posted =
        peerPlays({}, Json::array({post("Bài công khai của Lan"), post("Bài Lan đã gỡ"), {{"room", wall.toStdString()}, {"redact", 1}}}));
    ASSERT_EQ(posted.size(), 3);
    // A follower who writes on his wall under his name.
    const QString mallory = QString::fromStdString(testing::uniqueLocalpart("mallory"));
    const QString malloryId = testing::registerPeerAccount(server_.url().toString(), mallory, kPeerPassword);
    // Listing the wall makes this account join it before its steps run. The content claims the
    // name "Lan", but the server sets the event's sender from the account that sent it.
    const QStringList forged = playAs(mallory, {wall}, Json::array({post("Lan viết", {{"author_name", "Lan"}})}));
    ASSERT_EQ(forged.size(), 1);

    awaitTask(social().ensureUserPublicWallSynced(peerId));
    EXPECT_FALSE(contains(joinedRooms(), wall)) << "read, not joined";
    // Counts matches instead of looking for one, so a post listed twice fails as well as a missing
    // one.
    const auto copies = [](const QList<PostDto>& posts, const QString& id) {
        return std::count_if(posts.begin(), posts.end(), [&](const PostDto& p) { return p.id() == id; });
    };
    // Dereferences the result without checking it, so copies() must have found the id before this
    // is used, as the two ASSERT_EQ lines below see to.
    const auto byId = [](const QList<PostDto>& posts, const QString& id) {
        return *std::find_if(posts.begin(), posts.end(), [&](const PostDto& p) { return p.id() == id; });
    };
    MatrixSocialTimelineData read = awaitTask(social().syncTimeline());
    ASSERT_EQ(copies(read.readWallPosts, posted.at(0)), 1);
    EXPECT_EQ(byId(read.readWallPosts, posted.at(0)).author().matrixId(), peerId);
    EXPECT_EQ(byId(read.readWallPosts, posted.at(0)).roomId(), wall);
    EXPECT_EQ(copies(read.readWallPosts, posted.at(1)), 0) << "his removal holds";
    ASSERT_EQ(copies(read.readWallPosts, forged.at(0)), 1);
    EXPECT_EQ(byId(read.readWallPosts, forged.at(0)).author().matrixId(), malloryId) << "the sender, whatever the content says";
    EXPECT_EQ(copies(read.posts, posted.at(0)), 0) << "not in the feed of one who does not follow him";

    ASSERT_TRUE(awaitTask(social().followUser(peerId)));
    // The post is expected to change lists because the user now follows and is joined, so both
    // must be known to the client before the timeline is read again.
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
        const auto room = client().getRoomById(wall.toStdString());
        return MatrixSocialService::isFollowingUser(peerId) && room && room->membership() == "join";
    }));
    awaitTask(social().ensureUserPublicWallSynced(peerId));
    const MatrixSocialTimelineData joined = awaitTask(social().syncTimeline());
    EXPECT_EQ(copies(joined.posts, posted.at(0)), 1);
    EXPECT_EQ(copies(joined.readWallPosts, posted.at(0)), 0) << "the joined room is read once";
    // Goes further than the check before it: the other sender's post, which was also read from
    // outside, must have left the list too.
    EXPECT_TRUE(joined.readWallPosts.isEmpty());
}

// The wall ends with four members: its owner, a colleague, an account with a "hr-chatbot"
// localpart and finally the user. Owner and bot are left out, so the count goes from 1 to 2 when
// the user follows.
TEST_F(SocialFollowDevserverTest, FollowersCountMembersOfTheWallButTheOwnerAndBots)
{
    const QString wall = roomUnderAlias(peerLocalpart, aliasName("social_timeline_", peerLocalpart), "app.social.timeline");
    const QString colleague = QString::fromStdString(testing::uniqueLocalpart("minh"));
    const QString bot = QString::fromStdString(testing::uniqueLocalpart("hr-chatbot"));
    for (const QString& localpart : {colleague, bot}) {
        ASSERT_FALSE(testing::registerPeerAccount(server_.url().toString(), localpart, kPeerPassword).isEmpty());
        // With no steps to play, joining the listed room is all that this run does.
        playAs(localpart, {wall}, Json::array());
    }
    // Two others have already joined on the server, yet the answer is 0: the count uses what the
    // client knows and does not fetch the wall itself.
    EXPECT_EQ(social().getProfileFollowersCount(peerId), 0) << "not in his wall, not following";
    awaitTask(social().ensureUserPublicWallSynced(peerId));
    EXPECT_EQ(social().getProfileFollowersCount(peerId), 1) << "read without joining: the colleague, not the viewer";
    EXPECT_FALSE(contains(joinedRooms(), wall));
    ASSERT_TRUE(awaitTask(social().followUser(peerId)));
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
        // Owner, colleague, bot and user make four. Waiting for the exact number keeps the count
        // from being taken on a partly synced member list.
        const auto room = client().getRoomById(wall.toStdString());
        return room && room->members().size() == 4 && MatrixSocialService::isFollowingUser(peerId);
    }));
    EXPECT_EQ(social().getProfileFollowersCount(u' ' + peerId), 2) << "the colleague and the user; never the owner or the bot";
    EXPECT_EQ(social().getProfileFollowersCount(QStringLiteral(" ")), 0);
}

// The peer joins three rooms: the colleague's wall, the user's wall and a room that only looks
// like a wall. The user has to be in them too, because the count goes by the rooms his client
// knows.
TEST_F(SocialFollowDevserverTest, FollowingCountsTheWallsKnownHereThatTheUserIsAMemberOf)
{
    const QString colleague = QString::fromStdString(testing::uniqueLocalpart("minh"));
    const QString colleagueId = testing::registerPeerAccount(server_.url().toString(), colleague, kPeerPassword);
    ASSERT_FALSE(colleagueId.isEmpty());
    const QString colleagueWall = roomUnderAlias(colleague, aliasName("social_timeline_", colleague), "app.social.timeline");
    const QString ownWall = QString::fromStdString(ensureRoom("public"));
    // Only a room under someone's own wall alias is a wall of his.
    const QString chat = playAs(colleague, {},
                                Json::array({{{"create", "Phòng trà"},
                                              {"creation_type", "app.social.timeline"},
                                              {"body", {{"preset", "public_chat"}}}}}))
                             .value(0);
    ASSERT_FALSE(ownWall.isEmpty());
    peerPlays({colleagueWall, ownWall}, Json::array());
    ASSERT_TRUE(awaitTask(social().followUser(colleagueId)));
    // No follow leads to this room, so the user joins it directly. Otherwise it could be missing
    // from the count just because the client had never seen it.
    awaitTask(client().api()->join(chat.toStdString()));
    peerPlays({chat}, Json::array());
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
        const auto wall = client().getRoomById(colleagueWall.toStdString());
        const auto tea = client().getRoomById(chat.toStdString());
        const auto mine = client().getRoomById(ownWall.toStdString());
        // A room not yet synced and a room without a member event for the peer both give no state,
        // so the wait simply goes on.
        const auto member = [&](const std::optional<platform::matrix::Room>& room) {
            const auto state = room ? room->memberState(peerId.toStdString()) : std::nullopt;
            return state && state->content.value("membership", "") == "join";
        };
        return member(wall) && member(tea) && member(mine);
    }));
    EXPECT_EQ(social().getProfileFollowingCount(u' ' + peerId), 2) << "the colleague and the user, not the tea room";
    EXPECT_EQ(social().getProfileFollowingCount(colleagueId), 0) << "his own wall is no follow";
    EXPECT_EQ(social().getProfileFollowingCount(QStringLiteral(" ")), 0);
}

// The rooms differ by one mark each: an entry in m.direct, a social creation type, the space type
// or a feed alias. The two without a mark must be listed as groups, and the next three left out.
TEST_F(SocialFollowDevserverTest, GroupRoomsLeaveOutChatsSpacesAndSocialRoomsAndTheCompanyFeedIsTheConfiguredRoom)
{
    const QString group = createRoom("Nhóm kế toán", {{"topic", "Sổ sách"}});
    const QString other = createRoom("Đội bóng");
    const QString direct = createRoom("Lan", {{"is_direct", true}});
    // m.direct maps a user id to a list of room ids and is what names the direct peer. The
    // is_direct flag given at creation does not write this entry.
    awaitTask(client().api()->setAccountData(own.toStdString(), "m.direct", {{peerId.toStdString(), {direct.toStdString()}}}));
    const QString page = createRoom("Trang", {{"creation_content", {{"type", "app.social.page"}}}});
    const QString space = createRoom("Không gian", {{"creation_content", {{"type", "m.space"}}}});
    const std::string feedAlias = "veska_social_feed_" + testing::uniqueLocalpart("cty");
    const QString feed = createRoom("Bảng tin công ty", {{"room_alias_name", feedAlias}});
    // The direct peer comes from account data and the alias from room state, so either can arrive
    // after the room itself. Until then these rooms could pass for ordinary ones.
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
        const auto room = client().getRoomById(direct.toStdString());
        return room && room->directPeer(own.toStdString()) && client().getRoomById(feed.toStdString())->canonicalAlias() != "";
    }));

    QStringList ids;
    for (const platform::matrix::Room& room : social().getJoinedGroupRooms())
        ids << QString::fromStdString(room.id());
    EXPECT_TRUE(ids.contains(group) && ids.contains(other));
    for (const QString& left : {direct, page, space})
        EXPECT_FALSE(ids.contains(left)) << left.toStdString();
    QStringList matched;
    // The query is trimmed and may match just a part: "  KẾ TOÁN " finds "Nhóm kế toán".
    for (const platform::matrix::Room& room : social().getJoinedGroupRooms(QString::fromUtf8("  KẾ TOÁN ")))
        matched << QString::fromStdString(room.id());
    EXPECT_EQ(matched, QStringList{group}) << "name in lower case, query in capitals";
    EXPECT_EQ(social().getJoinedGroupRooms(QString::fromUtf8("sổ sách")).size(), 1u) << "the topic counts";

    // The user is in a room with a feed alias, but nothing is returned as long as the settings do
    // not hold its id.
    EXPECT_FALSE(social()._joinedLegacyFeedRoom()) << "an alias is anyone's to take";
    const SocialNetworkSettings deployed = MatrixSocialService::settings();
    SocialNetworkSettings withFeed = deployed;
    withFeed.legacyFeedRoomId = feed;
    MatrixSocialService::setSettings(withFeed);
    const auto legacy = social()._joinedLegacyFeedRoom();
    // Put back before the assertions, because a failing ASSERT_TRUE leaves the test at once. The
    // settings are changed through a static call, so they do not belong to this test's service
    // object.
    MatrixSocialService::setSettings(deployed);
    ASSERT_TRUE(legacy);
    EXPECT_EQ(QString::fromStdString(legacy->id()), feed);
}

// The same like is known both in memory and in the user's own likes. Adding the two up would give
// 2 where 1 is right.
TEST_F(SocialFollowDevserverTest, ALikeCountsOnceWhereverItIsKnown)
{
    EXPECT_EQ(social().getProfileLikesCount(peerId), 0);
    ASSERT_TRUE(awaitTask(social().toggleProfileLike(peerId)));
    EXPECT_EQ(social().getProfileLikesCount(u' ' + peerId), 1) << "in memory and liked by the user: one like";
    EXPECT_EQ(social().getProfileLikesCount(QStringLiteral("  ")), 0);
}

// Our friends timeline with an encrypting matrix-nio friend.
class SocialFriendsDevserverTest : public SocialDevserverTest {
protected:
    void SetUp() override
    {
        SocialDevserverTest::SetUp();
        // A skip or fatal failure in the base set-up only ends that function, so it has to be
        // asked for here before the server is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        friendLocalpart_ = testing::uniqueLocalpart("thu");
        const auto id = testing::registerDevserverAccount(server_.url(), friendLocalpart_, kFriendPassword);
        ASSERT_TRUE(id);
        friendId_ = QString::fromStdString(*id);
        friendsRoom_ = ensureRoom("friends");
        ASSERT_FALSE(friendsRoom_.empty());
        // The peer gets a store directory of its own that goes away with the fixture, so nothing
        // it keeps can reach another test.
        ASSERT_TRUE(testing::ok(friend_.run({{"command", "login"},
                                             {"url", server_.url().toString().toStdString()},
                                             {"user", friendLocalpart_},
                                             {"password", kFriendPassword},
                                             {"store", store_.path().toStdString()}})));
    }

    // Reads the client's synced state, not the server. An unknown room or member gives an empty
    // string, so waits for "invite" or "join" just carry on.
    std::string membershipOfFriend() const
    {
        const auto room = client().getRoomById(friendsRoom_);
        const auto member = room ? room->memberState(friendId_.toStdString()) : std::nullopt;
        return member ? member->content.value("membership", "") : std::string();
    }

    // A friends post as the user publishes it: encrypted in the friends timeline.
    std::string publishFriendsPost(const QString& text)
    {
        // The id returned is that of an event in the friends timeline, which is why rawEvent can
        // fetch it from friendsRoom_.
        const PostDto post = awaitTask(social().publishPost({.content = text, .visibility = PostVisibility::CLOSE_FRIENDS}));
        return post.id().toStdString();
    }

    // Gives the event as the server holds it, still encrypted; that form shows the session_id and
    // can be handed to try_decrypt.
    Json rawEvent(const std::string& eventId) const { return awaitTask(client().api()->event(friendsRoom_, eventId)); }

    static QString own() { return QString::fromStdString(ownId()); }

    static constexpr const char* kFriendPassword = "pw-social-friend";
    std::string friendLocalpart_;
    QString friendId_;
    std::string friendsRoom_;
    // Declared before friend_ and therefore destroyed after it, so the peer is gone before its
    // store directory is removed.
    QTemporaryDir store_;
    testing::E2eePeer friend_;
};

TEST_F(SocialFriendsDevserverTest, AcceptingRecordsInvitesAndFollowsOnce)
{
    const FriendSharingOutcome first = awaitTask(social().acceptFriendSharing(u' ' + friendId_));
    EXPECT_TRUE(first.complete()) << first.unfinishedSteps.join(u',').toStdString();
    // The second call is meant to meet a friend who is already invited, so the invitation has to
    // be visible first.
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                   [&] { return membershipOfFriend() == "invite"; }));
    const FriendSharingOutcome again = awaitTask(social().acceptFriendSharing(friendId_));
    EXPECT_TRUE(again.complete()) << "a second invitation refused because he is invited is nothing missing";
    const Json record = serverAccountData("im.veska.social.friends");
    // One bare id shows two things: the blanks of the first call were trimmed, and the second call
    // added no duplicate.
    EXPECT_EQ(record["accepted_friends"], Json::array({friendId_.toStdString()}));
    EXPECT_TRUE(record["updated_at"].is_string());
    // The follow goes on after acceptFriendSharing has returned, so the server is asked
    // repeatedly. The record may not exist at first, hence the optional.
    EXPECT_TRUE(askedUntil([&] {
        const std::optional<Json> following = serverAccountDataOnceWritten("app.social.following");
        return following && following->is_object() && (*following)["following"].contains(friendId_.toStdString());
    })) << "accepting also follows, without being waited for";
    // One's own id leaves no step unfinished, since there is nothing to do, but it must not enter
    // the list.
    EXPECT_TRUE(awaitTask(social().acceptFriendSharing(own())).complete());
    EXPECT_EQ(serverAccountData("im.veska.social.friends")["accepted_friends"].size(), 1u) << "never oneself";
}

// One post goes out before the removal and one after it, in the same room. The friend is then
// handed both raw events, so what he can decrypt depends on the keys he holds and not on whether
// he may still read the room.
TEST_F(SocialFriendsDevserverTest, ARemovedFriendIsKickedAndTheNextPostUsesASessionHeNeverGets)
{
    ASSERT_TRUE(awaitTask(social().acceptFriendSharing(friendId_)).complete());
    ASSERT_TRUE(testing::ok(friend_.run({{"command", "join"}, {"room_id", friendsRoom_}})));
    // Each side has to know the other before the first post: the peer sees the user's device, the
    // client sees the peer's join. A post sent earlier could go out without a key for him.
    ASSERT_TRUE(testing::ok(friend_.run(
        {{"command", "await_devices"}, {"user", ownId()}, {"count", 1}, {"timeout", testing::kAwaitCeilingSeconds}})));
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                   [&] { return membershipOfFriend() == "join"; }));

    const std::string before = publishFriendsPost(QStringLiteral("Chỉ bạn bè đọc"));
    const Json read = friend_.run({{"command", "room_events"}, {"room_id", friendsRoom_}, {"sender", ownId()},
                                   {"type", "app.social.post"}, {"count", 1}, {"timeout", testing::kAwaitCeilingSeconds}});
    ASSERT_TRUE(testing::ok(read));
    EXPECT_EQ(read["events"][0]["content"]["body"], "Chỉ bạn bè đọc") << "the friend decrypts the friends post";

    const FriendSharingOutcome removed = awaitTask(social().removeFriendSharing(friendId_));
    EXPECT_TRUE(removed.complete()) << removed.unfinishedSteps.join(u',').toStdString();
    // The key is the event type, a bar and the state key. Matrix records a kick as the membership
    // "leave".
    EXPECT_EQ(serverState(friendsRoom_)["m.room.member|" + friendId_.toStdString()]["membership"], "leave");
    // The list is empty, not missing: the record stays and only the friend is taken out.
    EXPECT_EQ(serverAccountData("im.veska.social.friends")["accepted_friends"], Json::array());

    // The friend holds the key of the session used for the first post. Were this one sent in the
    // same session, the kick alone would not keep him from decrypting it.
    const std::string after = publishFriendsPost(QStringLiteral("Sau khi hủy kết bạn"));
    const Json oldRaw = rawEvent(before);
    const Json newRaw = rawEvent(after);
    // Only an encrypted event has a session_id, so this has to hold before the two are compared.
    ASSERT_EQ(newRaw["type"], "m.room.encrypted");
    EXPECT_NE(newRaw["content"]["session_id"], oldRaw["content"]["session_id"]) << "a new Megolm session";
    const Json oldTry = friend_.run({{"command", "try_decrypt"}, {"room_id", friendsRoom_}, {"event", oldRaw}});
    const Json newTry = friend_.run({{"command", "try_decrypt"}, {"room_id", friendsRoom_}, {"event", newRaw}});
    ASSERT_TRUE(testing::ok(oldTry));
    ASSERT_TRUE(testing::ok(newTry));
    // This is the control: the friend still decrypts what he was given a key for, so the failure
    // on the newer event comes from the missing key and not from try_decrypt.
    EXPECT_EQ(oldTry["decrypted"], true);
    EXPECT_EQ(newTry["decrypted"], false) << "the removed friend never got the new key";
}

// Matrix allows a kick only against a member with a lower power level, so 100 against 100 is
// refused. The outcome has to name what was left undone.
TEST_F(SocialFriendsDevserverTest, ARemovalThatCannotKickSaysSo)
{
    ASSERT_TRUE(awaitTask(social().acceptFriendSharing(friendId_)).complete());
    ASSERT_TRUE(testing::ok(friend_.run({{"command", "join"}, {"room_id", friendsRoom_}})));
    // Raised to the owner's level, the friend can no longer be kicked.
    const auto levels = client().getRoomById(friendsRoom_)->state("m.room.power_levels");
    ASSERT_TRUE(levels);
    // A state event replaces the former one as a whole, so the present content is copied and one
    // entry added. Sending that entry alone would drop the other levels.
    Json raised = levels->content;
    raised["users"][friendId_.toStdString()] = 100;
    awaitTask(client().api()->sendStateEvent(friendsRoom_, "m.room.power_levels", "", raised));
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
        return membershipOfFriend() == "join" &&
               MatrixSocialService::getUserPowerLevelInRoom(QString::fromStdString(friendsRoom_), friendId_) == 100;
    }));
    const FriendSharingOutcome removed = awaitTask(social().removeFriendSharing(friendId_));
    // A failed kick leaves the session step open too, and both are named in this order. The outer
    // parentheses keep the comma in the list from splitting the macro's arguments.
    EXPECT_EQ(removed.unfinishedSteps, (QStringList{QStringLiteral("kick"), QStringLiteral("outbound_session")}));
    EXPECT_FALSE(removed.complete()) << "he can still read the friends timeline";
}

} // namespace
} // namespace tessaly::core
