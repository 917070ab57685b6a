/*
 * Runs small hand-written Matrix sync data through a room store and checks what is concluded from
 * it: whether a room is a direct chat, who the other person is and what a group is called. Helpers
 * build the state events, the member summary and the m.direct account data, and each table row
 * combines them. The rows mostly set two sources against each other, so the tables record which
 * source wins. The same room id and own user id run through all of it and have to match the ids
 * inside the events.
 */
#include "core/rooms/list/direct_chats.h"
#include "tests/core/rooms/synced_rooms.h"

namespace tessaly::core {
namespace {

using testing::Json;
using testing::memberEvent;
using testing::syncEvent;

const std::string kDirectRoom = "!r:x";
const QString kOwn = QStringLiteral("@me:x");

// The event id is derived from the user id, so members of one room get distinct events. Without a
// name the displayname key is left out altogether, which is how a member with no usable name is
// made.
Json joined(const std::string& userId, const std::string& name = {})
{
    Json content{{"membership", "join"}};
    if (!name.empty())
        content["displayname"] = name;
    return memberEvent("$m" + userId, userId, content);
}

// m.direct maps a peer's user id to the list of rooms shared with them; here that is the one test
// room.
Json directData(const std::string& peer)
{
    return Json::array({{{"type", "m.direct"}, {"content", {{peer, {kDirectRoom}}}}}});
}

// A nullopt count or null heroes leave the key out instead of writing 0 or an empty list, because
// a server that sent no count must be told apart from one that counted nobody.
Json summary(std::optional<int> joinedCount, std::optional<int> invitedCount, Json heroes = nullptr)
{
    Json out = Json::object();
    if (joinedCount)
        out["m.joined_member_count"] = *joinedCount;
    if (invitedCount)
        out["m.invited_member_count"] = *invitedCount;
    if (!heroes.is_null())
        out["m.heroes"] = heroes;
    return out;
}

Json room(Json state, Json summaryObject)
{
    return Json{{"state", {{"events", state}}}, {"summary", summaryObject}};
}

const Json kTwoMembers = Json::array({joined("@me:x"), joined("@peer:x")});

// Takes the state by value, so the shared constants stay as they are while a case adds its events.
Json withState(Json state, std::initializer_list<Json> more)
{
    for (const Json& event : more)
        state.push_back(event);
    return state;
}

// Built from kTwoMembers at start-up, so it has to stay below it: globals in one source file are
// initialised in the order they are written.
const Json kNamedWithJoinRule = withState(
    kTwoMembers, {syncEvent("$n", "m.room.name", "@me:x", {{"name", "Dự án"}}, ""),
                  syncEvent("$j", "m.room.join_rules", "@me:x", {{"join_rule", "invite"}}, "")});

// An empty accountData array stands for a user without an m.direct entry; createdGroups holds the
// ids of rooms made here as groups.
struct DirectCase {
    const char* what;
    Json room;
    std::string membership;
    Json accountData;
    QSet<QString> createdGroups;
    bool direct;
};

TEST(DirectChatsTest, DecidesWhetherARoomIsADirectChat)
{
    // An invitation carries only a few state events: the sender is the one inviting, the state key
    // is the invited user, and is_direct is the only hint that a direct chat is meant.
    const Json invite{{"invite_state",
                       {{"events",
                         {{{"type", "m.room.member"},
                           {"sender", "@peer:x"},
                           {"state_key", "@me:x"},
                           {"content", {{"membership", "invite"}, {"is_direct", true}}}}}}}}};
    // Being listed in m.direct outweighs a name and a join rule, but not a group created here, a
    // space or a third member; an invited member counts, so 2 joined and 1 invited make 3. Without
    // m.direct the room needs two members, a single hero and no group sign such as a topic or a
    // public join rule. Missing counts do not rule out a listed room, but they do not make an
    // unlisted one direct either.
    const std::vector<DirectCase> cases{
        {"named with a join rule, listed in m.direct", room(kNamedWithJoinRule, summary(2, 0)), "join",
         directData("@peer:x"), {}, true},
        {"named with a join rule, not in m.direct", room(kNamedWithJoinRule, summary(2, 0, {"@peer:x"})), "join",
         Json::array(), {}, false},
        {"created here as a group", room(kTwoMembers, summary(2, 0, {"@peer:x"})), "join", directData("@peer:x"),
         {QString::fromStdString(kDirectRoom)}, false},
        {"three members counted", room(kTwoMembers, summary(2, 1)), "join", directData("@peer:x"), {}, false},
        {"an invitation marked direct, no counts", invite, "invite", Json::array(), {}, true},
        {"no counts, listed in m.direct", room(kTwoMembers, Json::object()), "join", directData("@peer:x"), {}, true},
        {"no counts, no m.direct", room(kTwoMembers, Json::object()), "join", Json::array(), {}, false},
        {"two members, one hero, no group sign", room(kTwoMembers, summary(2, std::nullopt, {"@peer:x"})), "join",
         Json::array(), {}, true},
        {"one hero but a topic", room(withState(kTwoMembers, {syncEvent("$t", "m.room.topic", "@me:x", {{"topic", "Việc"}}, "")}),
                                      summary(2, 0, {"@peer:x"})),
         "join", Json::array(), {}, false},
        {"the social feed topic is no group sign",
         room(withState(kTwoMembers, {syncEvent("$t", "m.room.topic", "@me:x", {{"topic", "im.veska.social.feed"}}, "")}),
              summary(2, 0, {"@peer:x"})),
         "join", Json::array(), {}, true},
        {"a public join rule", room(withState(kTwoMembers, {syncEvent("$j", "m.room.join_rules", "@me:x", {{"join_rule", "public"}}, "")}),
                                    summary(2, 0, {"@peer:x"})),
         "join", Json::array(), {}, false},
        {"a space", room(withState(kTwoMembers, {syncEvent("$c", "m.room.create", "@me:x", {{"type", "m.space"}}, "")}),
                         summary(2, 0)),
         "join", directData("@peer:x"), {}, false},
    };
    for (const DirectCase& c : cases) {
        // A new store for each row: they all use the same room id, so state from an earlier row
        // would otherwise mix into the next.
        testing::SyncedRooms rooms;
        const auto synced = rooms.sync(kDirectRoom, c.room, c.membership, c.accountData);
        EXPECT_EQ(isDirectChatRoom(synced, c.createdGroups, kOwn), c.direct) << c.what;
    }
}

struct PeerCase {
    const char* what;
    Json room;
    std::string membership;
    Json accountData;
    std::optional<QString> peer;
};

TEST(DirectChatsTest, FindsThePeerOfARoom)
{
    // The sender is padded with spaces and expected back without them. There is no is_direct here,
    // so finding the peer does not depend on that mark.
    const Json invite{{"invite_state",
                       {{"events",
                         {{{"type", "m.room.member"},
                           {"sender", " @inviter:x "},
                           {"state_key", "@me:x"},
                           {"content", {{"membership", "invite"}}}}}}}}};
    const Json threeMembers = withState(kTwoMembers, {joined("@third:x")});
    // Each source names a different user, so the result tells which one was used: m.direct, then
    // the inviter, then the heroes, then the participants. Our own id is passed over in m.direct
    // and among the heroes, and a room with nobody else gives nullopt.
    const std::vector<PeerCase> cases{
        {"the m.direct peer first", room(threeMembers, summary(2, 0, {"@hero:x"})), "join", directData("@listed:x"),
         QStringLiteral("@listed:x")},
        {"the inviter of an invitation", invite, "invite", Json::array(), QStringLiteral("@inviter:x")},
        {"the first other hero", room(threeMembers, summary(3, 0, {"@me:x", "@hero:x"})), "join", Json::array(),
         QStringLiteral("@hero:x")},
        {"the first other participant", room(kTwoMembers, summary(2, 0)), "join", Json::array(), QStringLiteral("@peer:x")},
        {"an m.direct entry naming ourselves is skipped", room(kTwoMembers, Json::object()), "join", directData("@me:x"),
         QStringLiteral("@peer:x")},
        {"nobody but ourselves", room(Json::array({joined("@me:x")}), summary(1, 0)), "join", Json::array(), std::nullopt},
    };
    for (const PeerCase& c : cases) {
        testing::SyncedRooms rooms;
        const auto synced = rooms.sync(kDirectRoom, c.room, c.membership, c.accountData);
        EXPECT_EQ(getOtherUserIdInRoom(synced, kOwn), c.peer) << c.what;
    }
}

TEST(DirectChatsTest, UsablePeerIdsStartWithAnAtAndHaveMore)
{
    // Only the form is checked after trimming: an at sign with something behind it. "@a" passes
    // without a server name, while " @ " shrinks to a bare at sign and fails.
    EXPECT_TRUE(isUsablePeerUserId(QStringLiteral(" @a:x ")));
    EXPECT_TRUE(isUsablePeerUserId(QStringLiteral("@a")));
    EXPECT_FALSE(isUsablePeerUserId(QStringLiteral(" @ ")));
    EXPECT_FALSE(isUsablePeerUserId(QStringLiteral("a:x")));
    EXPECT_FALSE(isUsablePeerUserId(std::nullopt));
}

TEST(DirectChatsTest, AGroupIsNamedByItsNameItsAliasOrItsHeroes)
{
    // One member has its own user id as display name and @peer:x has none. Neither is usable, and
    // our own name is left out, so of the heroes below only An remains.
    const Json members = withState(kTwoMembers, {joined("@raw:x", "@raw:x"), joined("@an:x", "An")});
    const Json heroes = summary(4, 0, {"@me:x", "@peer:x", "@an:x", "@raw:x", ""});
    struct Case {
        const char* what;
        Json extraState;
        QString name;
    };
    // The rows go down the fallbacks: the trimmed room name, then the alias, then the hero names.
    // A name shaped like !abc:x is passed over, and #team:x is shortened to "team", without the
    // hash and the server.
    const std::vector<Case> cases{
        {"the name", Json::array({syncEvent("$n", "m.room.name", "@me:x", {{"name", " Dự án "}}, "")}), QStringLiteral("Dự án")},
        {"a name like a room id gives way to the alias",
         Json::array({syncEvent("$n", "m.room.name", "@me:x", {{"name", "!abc:x"}}, ""),
                      syncEvent("$a", "m.room.canonical_alias", "@me:x", {{"alias", "#team:x"}}, "")}),
         QStringLiteral("team")},
        {"the heroes with usable names", Json::array(), QStringLiteral("An")},
    };
    for (const Case& c : cases) {
        testing::SyncedRooms rooms;
        // A fresh copy of the members, so the extra events of one row do not reach the next.
        Json state = members;
        for (const Json& event : c.extraState)
            state.push_back(event);
        const auto synced = rooms.sync(kDirectRoom, room(state, heroes));
        EXPECT_EQ(groupRoomDisplayName(synced, kOwn), c.name) << c.what;
    }
}

} // namespace
} // namespace tessaly::core
