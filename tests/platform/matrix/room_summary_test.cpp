/*
 * Feeds hand-written sync responses through SyncChanges::parse, mostly into a MatrixStore on disk,
 * and checks what a Room reads back: counts, summary, display name, direct peer and encryption.
 * Successive syncs with partial content show which values last and which are replaced. Where cases
 * must not affect each other, each one gets a store of its own in a fresh directory. The presence
 * test needs no store and looks at the parsed changes alone.
 */
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/room.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::platform::matrix {
namespace {

using Json = nlohmann::ordered_json;

const std::string kSummaryRoom = "!room:example.org";

// The event id is made from type and key, so two events for the same state share one id; a test
// that sends such a state twice must set its own ids. The timestamp is 1 for all of them.
Json summaryStateEvent(const std::string& type, const std::string& key, Json content)
{
    return Json{{"event_id", "$" + type + key}, {"type", type}, {"sender", "@bob:example.org"},
                {"state_key", key}, {"origin_server_ts", 1}, {"content", std::move(content)}};
}

// An empty name leaves the displayname field out altogether, which is not the same as sending an
// empty one.
Json member(const std::string& userId, const std::string& name = {})
{
    Json content{{"membership", "join"}};
    if (!name.empty())
        content["displayname"] = name;
    return summaryStateEvent("m.room.member", userId, std::move(content));
}

// One joined room with the given extras merged into its entry.
Json summarySync(const std::string& batch, Json room)
{
    // nlohmann reads a braced list of pairs that begin with a string as an object, so the doubled
    // braces nest objects: rooms, join, the room id, then its entry. Dropping a pair of braces can
    // silently turn an object into an array.
    return Json{{"next_batch", batch}, {"rooms", {{"join", {{kSummaryRoom, std::move(room)}}}}}};
}

class RoomSummaryTest : public ::testing::Test {
protected:
    void apply(const std::string& batch, Json room) { store_.applySync(SyncChanges::parse(summarySync(batch, std::move(room)))); }
    Room room() { return Room(store_, kSummaryRoom); }

    // Declared before the store, which needs its path; members are destroyed in reverse, so the
    // store goes before its directory is removed.
    QTemporaryDir dir_;
    MatrixStore store_{dir_.filePath("account.db").toStdString()};
};

TEST_F(RoomSummaryTest, CountsAndSummaryKeepWhatALaterSyncLeavesOut)
{
    apply("s1", {{"unread_notifications", {{"notification_count", 3}, {"highlight_count", 1}}},
                 {"summary", {{"m.joined_member_count", 4}, {"m.invited_member_count", 2},
                              {"m.heroes", {"@a:example.org", "@b:example.org"}}}}});
    // An explicit 0 is a value and replaces the 2, while the fields this sync doesn't mention keep
    // theirs: 4 joined and both heroes. The unread counts, missing as a whole, stay at 3 and 1.
    apply("s2", {{"summary", {{"m.invited_member_count", 0}}}});

    EXPECT_EQ(room().unreadNotifications(), (UnreadNotifications{3, 1}));
    const RoomSummary summary = room().summary();
    EXPECT_EQ(summary.joinedMemberCount, 4);
    EXPECT_EQ(summary.invitedMemberCount, 0);
    EXPECT_EQ(summary.heroes, (std::vector<std::string>{"@a:example.org", "@b:example.org"}));

    // Unlike the summary, unread counts are replaced together once their object is present:
    // highlight_count is missing here, so it falls from 1 to 0.
    apply("s3", {{"unread_notifications", {{"notification_count", 0}}}});
    EXPECT_EQ(room().unreadNotifications(), (UnreadNotifications{0, 0}));
    EXPECT_EQ(room().summary().joinedMemberCount, 4);
}

TEST_F(RoomSummaryTest, WrongTypedCountsAreLeftOutAndClearForgetsThem)
{
    // The string "3" is not converted and reads as 0, while the valid 2 beside it is kept.
    // Likewise the hero 5 is dropped without losing the other hero, and a joined count of "many"
    // leaves no value rather than 0.
    apply("s1", {{"unread_notifications", {{"notification_count", "3"}, {"highlight_count", 2}}},
                 {"summary", {{"m.joined_member_count", "many"}, {"m.heroes", {"@a:example.org", 5}}}}});
    EXPECT_EQ(room().unreadNotifications(), (UnreadNotifications{0, 2}));
    EXPECT_FALSE(room().summary().joinedMemberCount.has_value());
    EXPECT_EQ(room().summary().heroes, (std::vector<std::string>{"@a:example.org"}));

    // Reading a room the store no longer knows gives default counts and doesn't fail.
    store_.clear();
    EXPECT_EQ(Room(store_, kSummaryRoom).unreadNotifications(), (UnreadNotifications{}));
}

TEST_F(RoomSummaryTest, DisplayNameFollowsTheMatrixNamingOrder)
{
    struct Case {
        const char* name;
        Json room;
        std::string expected;
    };
    // The third member has no display name, so its user id has to stand in for it.
    const Json members = Json::array({member("@me:example.org", "Me"), member("@a:example.org", "Ann"),
                                      member("@b:example.org")});
    // Each case takes away the source the one before it used. With heroes, 5 joined less the own
    // user and Ann leaves 3 others; the state lists only three members, so that number must come
    // from the summary. Without heroes the members are named from the state, the own user left
    // out.
    const Case cases[] = {
        {"explicit name first",
         {{"state", {{"events", {summaryStateEvent("m.room.name", "", {{"name", "Lobby"}}),
                                 summaryStateEvent("m.room.canonical_alias", "", {{"alias", "#lobby:example.org"}})}}}}},
         "Lobby"},
        {"then the canonical alias",
         {{"state", {{"events", {summaryStateEvent("m.room.canonical_alias", "", {{"alias", "#lobby:example.org"}})}}}}},
         "#lobby:example.org"},
        {"then the heroes, with how many others",
         {{"state", {{"events", members}}},
          {"summary", {{"m.heroes", {"@a:example.org"}}, {"m.joined_member_count", 5}}}},
         "Ann and 3 others"},
        {"members other than the own user without heroes",
         {{"state", {{"events", members}}}},
         "Ann, @b:example.org"},
        {"nobody else", {{"state", {{"events", {member("@me:example.org")}}}}}, "Empty Room"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        MatrixStore store(dir.filePath("case.db").toStdString());
        // The store has to know whose account it is, or the own user could not be left out of the
        // name.
        store.storeClientRecord({{"user_id", "@me:example.org"}});
        store.applySync(SyncChanges::parse(summarySync("s1", c.room)));
        EXPECT_EQ(Room(store, kSummaryRoom).displayName(), c.expected);
    }
}

// Once a room had m.room.encryption nothing goes to it in the clear again,
// whatever algorithm that or a later event names.
// An invitation as the server sends it: stripped state without event ids or timestamps.
Json invitation(const std::string& roomId, bool isDirect)
{
    // The own membership event carries both facts the direct peer depends on: is_direct, and the
    // inviter as its sender.
    const Json own{{"type", "m.room.member"}, {"state_key", "@me:example.org"}, {"sender", "@inviter:example.org"},
                   {"content", {{"membership", "invite"}, {"is_direct", isDirect}}}};
    const Json rules{{"type", "m.room.join_rules"}, {"state_key", ""}, {"sender", "@inviter:example.org"},
                     {"content", {{"join_rule", "invite"}}}};
    return Json{{"next_batch", "s-" + roomId},
                {"rooms", {{"invite", {{roomId, {{"invite_state", {{"events", {own, rules}}}}}}}}}}};
}

TEST_F(RoomSummaryTest, TheDirectPeerIsWhomMDirectListsElseTheInviterOfADirectInvitation)
{
    const std::string me = "@me:example.org";
    const std::string directInvite = "!direct-invite:example.org";
    apply("s1", {{"state", {{"events", {member(me), member("@peer:example.org")}}}}});
    store_.applySync(SyncChanges::parse(invitation(directInvite, true)));
    store_.applySync(SyncChanges::parse(invitation("!group-invite:example.org", false)));

    // Having just one other member doesn't make a room direct; without an m.direct entry or a
    // direct invitation there is no peer.
    EXPECT_EQ(room().directPeer(me), std::nullopt);
    const Room invited(store_, directInvite);
    EXPECT_EQ(invited.directPeer(me), "@inviter:example.org");
    EXPECT_EQ(invited.joinRule(), "invite");
    EXPECT_EQ(Room(store_, "!group-invite:example.org").directPeer(me), std::nullopt);

    // m.direct maps a user to a list of rooms, so the peer is found by searching the lists for the
    // room. The entry for @other comes first and names a different room, which a lookup that
    // simply took the first user would get wrong.
    const Json direct{{"@other:example.org", {"!elsewhere:example.org"}}, {"@peer:example.org", {kSummaryRoom, directInvite}}};
    store_.applySync(SyncChanges::parse(
        Json{{"next_batch", "s2"}, {"account_data", {{"events", {{{"type", "m.direct"}, {"content", direct}}}}}}}));
    EXPECT_EQ(room().directPeer(me), "@peer:example.org");
    // The listed peer now wins over the inviter. The Room object was made before this sync, so it
    // must read the store on each call and not keep its earlier answer.
    EXPECT_EQ(invited.directPeer(me), "@peer:example.org");
}

// encryption() has three results: no value for a room that never had the event, settings for a
// supported algorithm, and an exception for anything else. Because it throws, a caller can't take
// an unusable setting for a plain room.
TEST(RoomEncryptionTest, ARoomThatHadEncryptionNeverSendsInTheClear)
{
    const Json megolm{{"algorithm", "m.megolm.v1.aes-sha2"}, {"rotation_period_msgs", 5}};
    const Json unknown{{"algorithm", "org.example.unknown"}};
    enum class Outcome { plain, encrypted, refused };
    struct Case {
        const char* name;
        std::vector<Json> contents;
        Outcome outcome;
        std::string refusedAlgorithm;
    };
    // The latest event decides between encrypted and refused, so megolm after an unknown algorithm
    // is usable again. Empty content after megolm doesn't lead back to plain: it is refused, with
    // an empty algorithm name.
    const Case cases[] = {
        {"never encrypted", {}, Outcome::plain, ""},
        {"megolm", {megolm}, Outcome::encrypted, ""},
        {"unknown algorithm", {unknown}, Outcome::refused, "org.example.unknown"},
        {"megolm, then empty content", {megolm, Json::object()}, Outcome::refused, ""},
        {"megolm, then unknown algorithm", {megolm, unknown}, Outcome::refused, "org.example.unknown"},
        {"unknown, then megolm", {unknown, megolm}, Outcome::encrypted, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        MatrixStore store(dir.filePath("case.db").toStdString());
        int batch = 0;
        for (const Json& content : c.contents) {
            Json encryption = summaryStateEvent("m.room.encryption", "", content);
            // summaryStateEvent would give both events the same id; the counter makes them
            // $encryption1 and $encryption2, arriving in syncs s1 and s2.
            encryption["event_id"] = "$encryption" + std::to_string(++batch);
            const std::string token = "s" + std::to_string(batch);
            store.applySync(SyncChanges::parse(summarySync(token, {{"state", {{"events", {encryption}}}}})));
        }
        const Room room(store, kSummaryRoom);
        switch (c.outcome) {
        case Outcome::plain:
            EXPECT_FALSE(room.encryption().has_value());
            break;
        case Outcome::encrypted:
            ASSERT_TRUE(room.encryption().has_value());
            // The 5 is megolm's rotation_period_msgs, so this also shows that the settings come
            // from the megolm event when an unknown one preceded it.
            EXPECT_EQ(room.encryption()->rotationPeriodMessages, 5);
            break;
        case Outcome::refused:
            try {
                room.encryption();
                // Reached only when nothing was thrown. The failure isn't fatal, so the remaining
                // cases still run.
                ADD_FAILURE() << "the room did not refuse";
            } catch (const UnsupportedRoomEncryption& refused) {
                EXPECT_EQ(refused.algorithm(), c.refusedAlgorithm);
            }
            break;
        }
    }
}

TEST(SyncPresenceTest, ReadsPresenceEventsAndSkipsOthers)
{
    // Two of the five entries count. The others are skipped without spoiling the rest: one has
    // another type, one has no sender, and one is a string instead of an object.
    const Json sync{{"next_batch", "s1"},
                    {"presence",
                     {{"events",
                       {{{"type", "m.presence"}, {"sender", "@a:example.org"},
                         {"content", {{"presence", "online"}, {"last_active_ago", 1200}}}},
                        {{"type", "m.presence"}, {"sender", "@b:example.org"}, {"content", {{"presence", "offline"}}}},
                        {{"type", "m.typing"}, {"sender", "@c:example.org"}, {"content", {{"presence", "online"}}}},
                        {{"type", "m.presence"}, {"content", {{"presence", "online"}}}},
                        "not an event"}}}}};
    const auto presence = SyncChanges::parse(sync).presence;
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(presence.size(), 2u);
    EXPECT_EQ(presence[0].userId, "@a:example.org");
    EXPECT_EQ(presence[0].presence, "online");
    EXPECT_EQ(presence[0].lastActiveAgo, 1200);
    EXPECT_EQ(presence[1].presence, "offline");
    // A missing last_active_ago stays without a value, so it can't be mistaken for activity 0
    // milliseconds ago.
    EXPECT_FALSE(presence[1].lastActiveAgo.has_value());
}

} // namespace
} // namespace tessaly::platform::matrix
