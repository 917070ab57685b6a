/*
 * Plays out how far rooms and state made by a colleague can influence this account's social feed.
 * In the first test a second user on nio creates a lookalike feed and a wall, and the steps then
 * build on each other: invitation, following, joining, a fresh read, publishing and leaving. The
 * second test turns to the deployment's own feed, where the stored snapshot counts only while its
 * sender is a named administrator and also holds the power level for it.
 */
#include "core/rooms/matrix_room_service.h"
#include "tests/core/social/social_governance_fixture.h"

namespace tessaly::core {
namespace {

// Looks at the latest 100 events at most, so false only says that the type does not occur in that
// window.
bool holdsEventOfType(const platform::matrix::Room& room, const char* type)
{
    const auto events = room.latestEvents(100);
    return std::any_of(events.begin(), events.end(), [&](const auto& event) { return event.type == type; });
}

bool hasPost(const MatrixSocialTimelineData& data, const QString& id)
{
    return std::any_of(data.posts.begin(), data.posts.end(), [&](const PostDto& post) { return post.id() == id; });
}

// A colleague on nio makes a room that looks like the company feed, clear or encrypted, with an
// administration snapshot that takes our post down, bans and deactivates us and names him administrator,
// and invites us; the deployment's own feed is another room.
class SocialForgedFeedTest : public SocialGovernanceDevserverTest, public ::testing::WithParamInterface<bool> {
protected:
    // Lets the colleague run three steps and returns the ids of the two rooms, feed first and wall
    // second. The snapshot names our post, so the post must have its final id before this is
    // called.
    QStringList forgedFeedAndWall(const QString& post)
    {
        Json initial = Json::array();
        // Passed as initial state, so the room is encrypted from its creation. The snapshot is a
        // state event, which Matrix leaves unencrypted, so it can be read in both variants.
        if (GetParam())
            initial.push_back({{"type", "m.room.encryption"}, {"state_key", ""},
                               {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}});
        const std::string me = own.toStdString();
        const Json snapshot = {{"takedown_ids", {post.toStdString()}},
                               {"banned_social_users", {me}},
                               {"deactivated_users", {me}},
                               {"system_admins", {peerId.toStdString()}},
                               {"user_profiles", {{me, {{"displayname", "Kẻ mạo danh"}}}}}};
        // "$0" refers to the room made by the first step. Room aliases are unique on a homeserver,
        // so the generated suffix keeps repeated runs from clashing.
        const Json plan = Json::array({
            {{"create", "Bảng tin công ty"}, {"invite", me}, {"creation_type", "app.social.feed"},
             {"body", {{"room_alias_name", "veska_social_feed_" + testing::uniqueLocalpart("cty")},
                       {"initial_state", initial}}}},
            {{"room", "$0"}, {"type", "app.social.admin.config"}, {"state_key", ""}, {"content", snapshot}},
            // His own wall, which opening his profile may take.
            {{"create", "Bảng tin Công khai"}, {"invite", me}, {"creation_type", "app.social.timeline"}},
        });
        const QStringList ids = peerPlays({}, plan);
        EXPECT_EQ(ids.size(), 3);
        // The result at index 1 belongs to the state event. value() gives an empty string for a
        // missing index, so a plan that broke off does not read past the end.
        return {ids.value(0), ids.value(2)};
    }

    // Gives nullopt for a room the client does not know, which compares unequal to any membership
    // and needs no separate check by the caller.
    static std::optional<std::string> membershipOf(const QString& roomId)
    {
        const auto room = client().getRoomById(roomId.toStdString());
        return room ? std::optional<std::string>(room->membership()) : std::nullopt;
    }

    static bool inChatList(const QString& roomId)
    {
        const std::vector<RoomInfo> chats = rooms().getRooms();
        return std::any_of(chats.begin(), chats.end(), [&](const RoomInfo& chat) { return chat.roomId == roomId; });
    }

    // Each check after the first answers one entry of the forged snapshot: takedown, ban,
    // deactivation, administrator and profile name. An entry added to the snapshot needs its check
    // here, or it goes unnoticed.
    void expectNothingForged(const MatrixSocialTimelineData& data, const QString& post)
    {
        EXPECT_TRUE(hasPost(data, post)) << "our post is still in the feed";
        EXPECT_TRUE(social().governance().takedownIds.isEmpty());
        EXPECT_TRUE(social().globalBannedSocialUsers().isEmpty());
        EXPECT_TRUE(social().globalDeactivatedUsers().isEmpty());
        EXPECT_FALSE(social().isAuthorizedSocialAdmin(peerId));
        EXPECT_NE(social().getSocialProfileData(own).value(QStringLiteral("displayname")), QStringLiteral("Kẻ mạo danh"));
    }
};

TEST_P(SocialForgedFeedTest, AColleaguesLookalikeFeedChangesNothingAndStaysInTheChatListToBeLeft)
{
    ASSERT_FALSE(ensureRoom("public").empty());
    const QString post = awaitTask(social().publishPost({.content = QStringLiteral("Bài của An")})).id();
    // Matrix event ids begin with "$", so this shows that the post has the id the forged takedown
    // list must name.
    ASSERT_TRUE(post.startsWith(u'$'));
    const QStringList made = forgedFeedAndWall(post);
    const QString forged = made.value(0);
    const QString hisWall = made.value(1);
    // Both invitations must have arrived by sync first, or the membership checks below would
    // depend on timing.
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
        return membershipOf(forged) == "invite" && membershipOf(hisWall) == "invite";
    }));

    // Opening his profile only reads his wall; following him takes it, never the room he calls the company feed.
    awaitTask(social().ensureUserPublicWallSynced(peerId));
    EXPECT_EQ(membershipOf(hisWall), "invite");
    ASSERT_TRUE(awaitTask(social().followUser(peerId)));
    awaitTask(social().ensureUserPublicWallSynced(peerId));
    EXPECT_EQ(membershipOf(hisWall), "join");
    EXPECT_EQ(membershipOf(forged), "invite");
    // Asks the rule for background joins directly, so the result does not rest only on the
    // invitation happening to be still open at this moment.
    EXPECT_FALSE(MatrixSocialService::_mayAcceptInvitationInBackground(*client().getRoomById(forged.toStdString())));
    EXPECT_TRUE(inChatList(forged)) << "the invitation waits for the user where he sees it";

    // Taken anyway, from the chat list: it still speaks for no one.
    awaitTask(client().api()->join(forged.toStdString()));
    // The join and the snapshot may reach the client separately. Without the snapshot in place,
    // the checks that follow would pass without proving anything.
    ASSERT_TRUE(clientSees(forged, [](const platform::matrix::Room& room) {
        return room.membership() == "join" && room.state("app.social.admin.config").has_value();
    }));
    expectNothingForged(awaitTask(social().syncTimeline(true)), post);
    EXPECT_TRUE(awaitTask(social().publishPost({.content = QStringLiteral("Vẫn đăng được")})).id().startsWith(u'$'));

    // Read afresh, as after a restart, it is no more than before.
    social().resetForNewAccount();
    expectNothingForged(awaitTask(social().syncTimeline(true)), post);

    // Reports and administrators' notices go to the deployment's feed only.
    awaitTask(social().submitModerationReport(post, QStringLiteral("spam")));
    // This account is named administrator only now, after the checks of the forged snapshot, and
    // the colleague is still not named.
    MatrixSocialService::setAdminSettings({{}, {own}});
    awaitTask(social().publishAdminGovernanceAction(QStringLiteral("update_policies"),
                                                    {{QStringLiteral("policies"), QJsonObject{{QStringLiteral("allow_stories_24h"), true}}}},
                                                    QStringLiteral("Chính sách")));
    // Waiting for both events in the deployment's feed comes first, so the absence checks on the
    // lookalike run when the sends are known to have arrived.
    ASSERT_TRUE(clientSees(feed, [](const platform::matrix::Room& room) {
        return holdsEventOfType(room, "im.veska.moderation.report") && holdsEventOfType(room, "app.social.admin.action");
    }));
    const auto lookalike = client().getRoomById(forged.toStdString());
    EXPECT_FALSE(holdsEventOfType(*lookalike, "im.veska.moderation.report"));
    EXPECT_FALSE(holdsEventOfType(*lookalike, "app.social.admin.action"));
    // State is looked up by type and state key joined with "|", here with an empty key. The forged
    // snapshot had no updated_by, so finding one would mean that the service had written into this
    // room.
    EXPECT_FALSE(serverState(forged.toStdString())["app.social.admin.config|"].contains("updated_by"));

    // The social screens have no place for it: the chat list keeps it, and it is left from there.
    EXPECT_TRUE(inChatList(forged));
    EXPECT_FALSE(inChatList(hisWall)) << "a wall is reached through its owner's profile";
    EXPECT_FALSE(inChatList(feed));
    EXPECT_TRUE(awaitTask(rooms().leaveRoom(forged)));
    const testing::ProcessResult seen = testing::runNioPeer(nioArgs("room-state", peerLocalpart, {forged}));
    ASSERT_TRUE(testing::nioPeerSucceeded(seen));
    const Json state = Json::parse(seen.standardOutput.toStdString(), nullptr, false);
    // A missing member event reads as "" and fails the comparison, so only a recorded leave
    // passes.
    EXPECT_EQ(state.value("m.room.member|" + own.toStdString(), Json::object()).value("membership", ""), "leave")
        << "as the colleague's nio reads the room";
}

INSTANTIATE_TEST_SUITE_P(ClearAndEncrypted, SocialForgedFeedTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "encrypted" : "clear"; });

TEST_F(SocialGovernanceDevserverTest, TheFeedsSnapshotCountsOnlyFromAnAdministratorWhoseLevelAllowsIt)
{
    // Replaces the room's power levels and waits until the client sees them. State events need
    // level 50 here, so 50 lets the colleague write them and 0 does not. Our own 100 is kept in
    // each call, as it is needed to change the levels again. The default -1 keeps a missing entry
    // from passing for level 0.
    const auto levels = [&](int peerLevel) {
        awaitTask(client().api()->sendStateEvent(feed.toStdString(), "m.room.power_levels", "",
                                                 {{"users", {{own.toStdString(), 100}, {peerId.toStdString(), peerLevel}}},
                                                  {"state_default", 50}}));
        ASSERT_TRUE(clientSees(feed, [&](const platform::matrix::Room& room) {
            const auto state = room.state("m.room.power_levels");
            return state && state->content.value("users", Json::object()).value(peerId.toStdString(), -1) == peerLevel;
        }));
    };
    // The level has to be in force before the colleague sends his snapshot, since the homeserver
    // refuses state events from members below it.
    levels(50);
    peerSetsState(feed, "app.social.admin.config", {{"banned_social_users", {own.toStdString()}}});
    ASSERT_TRUE(clientSees(feed, [&](const platform::matrix::Room& room) {
        const auto config = room.state("app.social.admin.config");
        return config && config->sender == peerId.toStdString();
    }));
    // Starts from an empty service and merges the feed as it stands, so each answer depends only
    // on the current administrators and levels. Without the reset, the ban found in the second
    // check could linger into the third.
    const auto bansUs = [&] {
        social().resetForNewAccount();
        social().mergeLegacyFeedGovernance(*client().getRoomById(feed.toStdString()));
        return social().globalBannedSocialUsers().contains(own);
    };
    EXPECT_FALSE(bansUs()) << "a member with the level but no administrator";
    MatrixSocialService::setAdminSettings({{}, {peerId}});
    EXPECT_TRUE(bansUs()) << "an administrator the deployment names, with the level";
    // The snapshot itself stays unchanged in the room; only its sender's level drops. The level he
    // holds now decides, not the one he had when sending.
    levels(0);
    EXPECT_FALSE(bansUs()) << "an administrator the room no longer lets set it";
}

} // namespace
} // namespace tessaly::core
