/*
 * Drives the social service against a running development server and then asks the server itself,
 * through the nio helpers, what rooms, state, tags and push rules it holds. The client's own view
 * is used mainly to wait: where a step depends on a change having synced, the test waits for the
 * synced signal before going on. The tests follow a wall through creation, repeated and
 * overlapping requests, loss and recovery, and a taken alias, then turn to invitations and to how
 * other clients list the rooms.
 */
#include "tests/core/social/social_devserver_fixture.h"

#include <set>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

class SocialRoomsDevserverTest : public SocialDevserverTest {
protected:
    // The flags go down to the base fixture, which lets a derived fixture run the same helpers
    // against a differently configured server.
    explicit SocialRoomsDevserverTest(const QStringList& devserverFlags = {}) : SocialDevserverTest(devserverFlags) {}

    // The rooms the server has us joined to.
    std::vector<std::string> joinedRooms() const
    {
        // An answer without the field gives an empty list, so a refused request looks like having
        // joined nothing.
        return nioAsMe({"request", "GET", "joined_rooms"}).value("joined_rooms", std::vector<std::string>());
    }

    // Asks repeatedly, because an alias may be registered some time after its room exists. An
    // exception, as for an alias the server does not know yet, counts as "not yet" and leads to
    // another try.
    bool aliasNames(const std::string& alias, const std::string& roomId)
    {
        return askedUntil([&] {
            try {
                return awaitTask(client().api()->resolveRoomAlias(alias)).value("room_id", "") == roomId;
            } catch (const std::exception&) {
                return false;
            }
        });
    }
};

// A server whose name is not its address's host, as one that delegates its name: aliases and
// space links carry the server name of the user ids.
class SocialRecipeDevserverTest : public SocialRoomsDevserverTest {
protected:
    SocialRecipeDevserverTest() : SocialRoomsDevserverTest({"--server-name", "chat.corp.test:8448"}) {}
};

// Makes the three requested rooms with a new account and compares them, and the root space that
// comes with them, with one table of expected state.
TEST_F(SocialRecipeDevserverTest, TheFourRoomsFollowTheRecipeAsTheServerHoldsThem)
{
    // A localpart with "=" gives the wall a second, legacy alias.
    awaitTask(session().logout());
    signIn(testing::uniqueLocalpart("an=lan"));
    // Has to come after the new sign-in and before the first ensureRoom, so that nothing kept for
    // the previous account is used for this one.
    social().resetForNewAccount();
    const std::string publicId = ensureRoom("public");
    const std::string friendsId = ensureRoom("friends");
    const std::string storyId = ensureRoom("story");
    ASSERT_FALSE(publicId.empty());
    ASSERT_FALSE(friendsId.empty());
    ASSERT_FALSE(storyId.empty());

    const Json spaces = serverAccountData("app.social.spaces");
    // ensureRoom is never asked for the root, so its id can only be learned from the account data.
    const std::string rootId = spaces.value("root_space_id", "");
    EXPECT_EQ(spaces.value("public_room_id", ""), publicId);
    EXPECT_EQ(spaces.value("friends_room_id", ""), friendsId);
    EXPECT_EQ(spaces.value("story_room_id", ""), storyId);
    EXPECT_TRUE(spaces.contains("updated_at"));
    ASSERT_FALSE(rootId.empty());

    const std::string lp = ownLocalpart().toStdString();
    const std::string host = serverName();
    // Guards the alias and via checks below: with any other host they would say nothing about a
    // delegated server name.
    ASSERT_EQ(host, "chat.corp.test:8448");
    const auto partitionOf = [&](const char* partition) {
        return Json{{"partition", partition}, {"owner", ownId()}, {"version", "1.0"}};
    };
    struct Expected {
        const char* partition;
        std::string roomId;
        const char* type;
        const char* name;
        const char* joinRule;
        const char* history;
    };
    const Expected rooms[] = {
        {"root", rootId, "app.social.root", "Không gian Mạng xã hội Cá nhân", "invite", "shared"},
        {"public", publicId, "app.social.timeline", "Bảng tin Công khai", "public", "world_readable"},
        {"friends", friendsId, "app.social.timeline", "Bảng tin Bạn bè", "invite", "shared"},
        {"story", storyId, "app.social.story", "Tin 24h", "public", "world_readable"},
    };
    for (const Expected& room : rooms) {
        SCOPED_TRACE(room.partition);
        // State is keyed by type and state key joined with a bar. An empty state key leaves the
        // bar at the end, while a space link has the other room's id after it.
        const Json state = serverState(room.roomId);
        EXPECT_EQ(state["m.room.create|"].value("type", ""), room.type);
        // The default is false, so the room passes only if its create event states m.federate as
        // true. The -1 defaults of the power levels below work the same way.
        EXPECT_EQ(state["m.room.create|"].value("m.federate", false), true);
        EXPECT_EQ(state["m.room.name|"].value("name", ""), room.name);
        EXPECT_EQ(state["m.room.join_rules|"].value("join_rule", ""), room.joinRule);
        EXPECT_EQ(state["m.room.history_visibility|"].value("history_visibility", ""), room.history);
        EXPECT_EQ(state["app.social.partition|"], partitionOf(room.partition));
        // joinRule is a const char*, and the std::string makes this compare the text instead of
        // two pointers.
        if (room.joinRule == std::string("public")) {
            EXPECT_EQ(state["m.room.guest_access|"].value("guest_access", ""), "can_join");
        }
        // The root is the parent of the other three, so it has no parent link to check, and its
        // power levels are not compared.
        if (room.partition != std::string("root")) {
            const Json levels = state["m.room.power_levels|"];
            // Together these let a member at level 0 react but not publish: m.reaction needs 0, an
            // unlisted event type 50, and the post or story itself 100, which is the owner's
            // level.
            EXPECT_EQ(levels.value("events_default", -1), 50);
            EXPECT_EQ(levels.value("state_default", -1), 100);
            EXPECT_EQ(levels["users"].value(ownId(), -1), 100);
            EXPECT_EQ(levels["events"].value("m.reaction", -1), 0);
            const char* post = room.partition == std::string("story") ? "app.social.story" : "app.social.post";
            EXPECT_EQ(levels["events"].value(post, -1), 100);
            // The link must exist on both sides: the room names the root as its parent, and the
            // root lists the room as a child. Both carry the server name including its port.
            EXPECT_EQ(state["m.space.parent|" + rootId], (Json{{"via", {host}}, {"canonical", true}}));
            EXPECT_EQ(serverState(rootId)["m.space.child|" + room.roomId], (Json{{"via", {host}}}));
        }
    }
    const Json friends = serverState(friendsId);
    // 604800000 milliseconds are seven days, so the room key is to be replaced after a week or 100
    // messages, whichever comes first.
    EXPECT_EQ(friends["m.room.encryption|"],
              (Json{{"algorithm", "m.megolm.v1.aes-sha2"}, {"rotation_period_ms", 604800000}, {"rotation_period_msgs", 100}}));
    EXPECT_FALSE(friends.contains("m.room.canonical_alias|"));
    const Json timelineLevels = serverState(publicId)["m.room.power_levels|"]["events"];
    // Both types have to be listed at 0, because the events_default of 50 would otherwise keep
    // level 0 members from sending them.
    EXPECT_EQ(timelineLevels.value("app.social.comment", -1), 0);
    EXPECT_EQ(timelineLevels.value("m.room.encrypted", -1), 0);

    const std::string fullAlias = "#social_timeline_" + lp + ":" + host;
    std::string legacyAlias = fullAlias;
    // Removes every "=" from the alias. A localpart of an=lan1, for example, has the full alias
    // #social_timeline_an=lan1 and the legacy one #social_timeline_anlan1, each followed by the
    // host.
    std::erase(legacyAlias, '=');
    EXPECT_EQ(serverState(publicId)["m.room.canonical_alias|"].value("alias", ""), fullAlias);
    EXPECT_EQ(serverState(storyId)["m.room.canonical_alias|"].value("alias", ""), "#social_story_" + lp + ":" + host);
    // The legacy alias is registered beside the full one, once the room's access state has arrived.
    ensureRoom("public");
    EXPECT_TRUE(aliasNames(legacyAlias, publicId)) << legacyAlias;

    for (const std::string& roomId : {rootId, publicId, friendsId, storyId}) {
        // arg() fills in %1 and leaves {user_id} in the path as it stands.
        const Json tags = nioAsMe({"request", "GET", QStringLiteral("user/{user_id}/rooms/%1/tags").arg(QString::fromStdString(roomId))});
        EXPECT_TRUE(tags["tags"].contains("app.social.space")) << roomId;
        EXPECT_TRUE(tags["tags"].contains("m.lowpriority")) << roomId;
    }
    // The own walls keep their alerts; every other social room is silenced.
    std::set<std::string> silenced;
    const Json rules = nioAsMe({"request", "GET", "pushrules/"});
    for (const Json& rule : rules["global"]["override"]) {
        // An override rule with no actions suppresses the alert. The rule's id is the room's id,
        // which is why the set can be searched by room below.
        if (rule.value("actions", Json::array()).empty())
            silenced.insert(rule.value("rule_id", ""));
    }
    EXPECT_TRUE(silenced.contains(rootId));
    EXPECT_TRUE(silenced.contains(storyId));
    EXPECT_FALSE(silenced.contains(publicId));
    EXPECT_FALSE(silenced.contains(friendsId));
}

// Both calls are made before the first is awaited, so the second cannot count on a finished room.
// If each made its own, the ids would differ and more than two rooms would be joined.
TEST_F(SocialRoomsDevserverTest, ASecondCallAndTwoAtOnceMakeOneRoom)
{
    auto first = social().ensureMySocialRoom(true, QStringLiteral("public"));
    auto second = social().ensureMySocialRoom(true, QStringLiteral("public"));
    const auto a = awaitTask(std::move(first));
    const auto b = awaitTask(std::move(second));
    // Stops the test here if no room came back, because the id is dereferenced further down.
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    const std::vector<std::string> joined = joinedRooms();
    EXPECT_EQ(joined.size(), 2u) << "the root and the wall, nothing else";

    EXPECT_EQ(ensureRoom("public"), *a);
    // The second argument false rules out joining, but a wall we are already in is still returned.
    EXPECT_EQ(ensureRoom("public", false), *a);
    EXPECT_EQ(joinedRooms(), joined);
}

TEST_F(SocialRoomsDevserverTest, AWallLeftAndForgottenIsFoundAgainByItsAlias)
{
    const std::string wall = ensureRoom("public");
    ASSERT_FALSE(wall.empty());
    awaitTask(client().api()->leave(wall));
    // Matrix lets a user forget a room only after leaving it, so the order of these two calls is
    // fixed.
    awaitTask(client().api()->forget(wall));
    // Until the client has synced the departure it still holds the room as joined, and ensureRoom
    // could return it without any search.
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
        const auto room = client().getRoomById(wall);
        return !room || room->membership() != "join";
    }));
    // Removing the recorded id leaves the alias as the way back to the wall. The other entries are
    // kept, so the root is reused and the joined rooms still number two at the end. With no
    // account data yet, the change starts from an empty object.
    awaitTask(social()._mutateAccountData("app.social.spaces", [](const std::optional<Json>& current) {
        Json next = current.value_or(Json::object());
        next.erase("public_room_id");
        return next;
    }));

    EXPECT_EQ(ensureRoom("public", false), "") << "without joining, a left room is no one's wall";
    EXPECT_EQ(ensureRoom("public"), wall);
    // Finding the wall again must also write its id back to the account data.
    EXPECT_EQ(recorded("public_room_id"), wall);
    EXPECT_EQ(joinedRooms().size(), 2u);
}

// The other account's room copies the alias, name, type and partition owner of a real wall. What
// it cannot copy is its creator, since the server records who made the room.
TEST_F(SocialRoomsDevserverTest, ASquattersRoomUnderOurAliasIsNeverAdopted)
{
    const QString squatter = QString::fromStdString(testing::uniqueLocalpart("squat"));
    const QString squatterId = testing::registerPeerAccount(server_.url().toString(), squatter, QStringLiteral("pw-squat"));
    ASSERT_FALSE(squatterId.isEmpty());
    // Under our alias, and naming us as the owner, too.
    const Json body = {{"name", "Bảng tin Công khai"},
                       {"room_alias_name", "social_timeline_" + ownLocalpart().toStdString()},
                       {"preset", "public_chat"},
                       {"creation_content", {{"type", "app.social.timeline"}}},
                       {"initial_state",
                        {{{"type", "app.social.partition"},
                          {"state_key", ""},
                          {"content", {{"partition", "public"}, {"owner", ownId()}, {"version", "1.0"}}}},
                         {{"type", "m.room.history_visibility"},
                          {"state_key", ""},
                          {"content", {{"history_visibility", "world_readable"}}}}}}};
    const testing::ProcessResult created =
        nio(squatter, QStringLiteral("pw-squat"), {"request", "POST", "createRoom", "--body", QString::fromStdString(body.dump())});
    ASSERT_TRUE(testing::nioPeerSucceeded(created));
    const std::string squatted = Json::parse(created.standardOutput.toStdString()).value("room_id", "");
    ASSERT_FALSE(squatted.empty());

    // The alias is already taken at this point, so the service has to make its wall without it and
    // still return a usable room.
    const std::string wall = ensureRoom("public");
    ASSERT_FALSE(wall.empty());
    EXPECT_NE(wall, squatted);
    EXPECT_EQ(recorded("public_room_id"), wall);
    EXPECT_EQ(serverState(wall)["app.social.partition|"].value("owner", ""), ownId());
    EXPECT_FALSE(serverState(wall).contains("m.room.canonical_alias|")) << "the alias names the squatter's room";

    const testing::ProcessResult theirs = nio(squatter, QStringLiteral("pw-squat"), {"room-state", QString::fromStdString(squatted)});
    ASSERT_TRUE(testing::nioPeerSucceeded(theirs));
    const Json state = Json::parse(theirs.standardOutput.toStdString());
    // Any membership, even one that was ended, leaves an m.room.member event in the state. Its
    // absence shows that we never joined, not just that we are gone now.
    EXPECT_FALSE(state.contains("m.room.member|" + ownId())) << "we never joined it";
    // A later call must stay with the recorded wall and not go back to the room that the alias
    // names.
    EXPECT_EQ(ensureRoom("public"), wall);
}

// Three invitations from the same peer differ in name and room type. They are judged twice, before
// and after we follow the peer, so following is what changes between the two answers.
TEST_F(SocialRoomsDevserverTest, OnlyAWallOfItsMakerWhomWeFollowOrOpenIsTakenInTheBackground)
{
    const QString peer = QString::fromStdString(testing::uniqueLocalpart("lan"));
    const QString peerId = testing::registerPeerAccount(server_.url().toString(), peer, QStringLiteral("pw-lan"));
    ASSERT_FALSE(peerId.isEmpty());
    // Has the peer create a room from the given body, then waits until the client holds it as an
    // invitation, since the checks below work on the client's room object.
    const auto invitation = [&](const Json& body) {
        const testing::ProcessResult created =
            nio(peer, QStringLiteral("pw-lan"), {"request", "POST", "createRoom", "--body", QString::fromStdString(body.dump())});
        EXPECT_TRUE(testing::nioPeerSucceeded(created));
        const std::string roomId = Json::parse(created.standardOutput.toStdString(), nullptr, false).value("room_id", "");
        EXPECT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
            const auto room = client().getRoomById(roomId);
            return room && room->membership() == "invite";
        }));
        return *client().getRoomById(roomId);
    };
    // Named like a wall, with nothing of a wall about it: a chat.
    const auto named = invitation({{"name", "Bảng tin Công khai"}, {"invite", {ownId()}}});
    EXPECT_FALSE(MatrixSocialService::isSocialRoom(named));
    const auto wall = invitation({{"name", "Bảng tin Bạn bè"},
                                  {"creation_content", {{"type", "app.social.timeline"}}},
                                  {"invite", {ownId()}}});
    const auto feed = invitation({{"name", "Bảng tin công ty"},
                                  {"creation_content", {{"type", "app.social.feed"}}},
                                  {"invite", {ownId()}}});
    // The type in the create event decides this, not the name: the feed's name is unlike the other
    // two, yet it counts as social.
    EXPECT_TRUE(MatrixSocialService::isSocialRoom(wall) && MatrixSocialService::isSocialRoom(feed));
    // Collects the display names of the rooms that may be accepted, in the order named, wall,
    // feed. It only asks the question and accepts nothing.
    const auto taken = [&] {
        QStringList names;
        for (const auto& room : {named, wall, feed}) {
            if (MatrixSocialService::_mayAcceptInvitationInBackground(room))
                names << QString::fromStdString(room.displayName());
        }
        return names;
    };
    EXPECT_EQ(taken(), QStringList()) << "a colleague of our homeserver we neither follow nor befriended";
    awaitTask(social().ensureUserPublicWallSynced(peerId));
    EXPECT_EQ(client().getRoomById(wall.id())->membership(), "invite") << "opening his wall only reads it";

    awaitTask(client().api()->setAccountData(ownId(), "app.social.following",
                                             {{"following", {{peerId.toStdString(), {{"followed_at", "2026-12-30"}}}}}}));
    // The service learns of the new following entry through sync, so asking earlier could still
    // give the old answer.
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                   [&] { return MatrixSocialService::isFollowingUser(peerId); }));
    // Only the timeline passes. The feed comes from the same followed peer and is a social room,
    // but following its sender does not get it accepted in the background.
    EXPECT_EQ(taken(), QStringList{QStringLiteral("Bảng tin Bạn bè")}) << "his wall, now that we follow him";
    EXPECT_EQ(named.membership(), "invite");
}

// The page has a social type and an ordinary name, the chat has the story room's name and no type.
// Only the page may be tagged.
TEST_F(SocialRoomsDevserverTest, SocialRoomsGoToTheBottomOfOtherClientsListsAndChatsStay)
{
    const std::string page = awaitTask(client().api()->createRoom(
        {{"name", "Trang Kế toán"}, {"creation_content", {{"type", "app.social.page"}}}}));
    const std::string chat = awaitTask(client().api()->createRoom({{"name", "Tin 24h"}}));
    // Both rooms must be known to the client before the tagging runs. Otherwise a missing tag on
    // the chat could just mean that the client had not seen it yet.
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
        return client().getRoomById(page) && client().getRoomById(chat);
    }));
    awaitTask(social().hideSocialRoomsFromExternalClients());

    const auto tags = [&](const std::string& roomId) {
        return nioAsMe({"request", "GET", QStringLiteral("user/{user_id}/rooms/%1/tags").arg(QString::fromStdString(roomId))})["tags"];
    };
    EXPECT_TRUE(tags(page).contains("m.lowpriority"));
    EXPECT_FALSE(tags(chat).contains("m.lowpriority")) << "a name members may set makes no room social";
}

} // namespace
} // namespace tessaly::core
