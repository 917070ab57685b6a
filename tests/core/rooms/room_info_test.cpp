/*
 * Applies one synced room to a store in a temporary directory and checks the RoomInfo built from
 * it. The outcome rests on two sources: what the sync stored, such as state, timeline, counts and
 * tags, and what the caller passes in, such as the own user ID, the direct chat map and the push
 * rules. The build helper joins the two and supplies the media address function.
 */
#include "core/rooms/room_info.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/room.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

const std::string kRoom = "!dm:x";

// An empty state key is written out, as room-wide state such as m.room.create needs it; only
// nullopt leaves the field out and makes a plain timeline event.
Json event(const std::string& id, const std::string& type, const std::string& sender, long long ts, Json content,
           std::optional<std::string> stateKey = std::nullopt)
{
    Json out{{"event_id", id}, {"type", type}, {"sender", sender}, {"origin_server_ts", ts}, {"content", content}};
    if (stateKey)
        out["state_key"] = *stateKey;
    return out;
}

class RoomInfoTest : public ::testing::Test {
protected:
    // May be called more than once in a test. Each call adds a sync for the same room to the same
    // store, so state from earlier calls stays in effect.
    RoomInfo build(Json room, RoomInfoInputs inputs)
    {
        store_.applySync(platform::matrix::SyncChanges::parse(
            Json{{"next_batch", "s1"}, {"rooms", {{"join", {{kRoom, std::move(room)}}}}}}));
        inputs.mediaUrl = [](const QString& mxc) { return std::optional(QStringLiteral("https://media/") + mxc.mid(6)); };
        return buildRoomInfo(platform::matrix::Room(store_, kRoom), inputs);
    }

    // Declared before the store because the database file lies inside it. Members are destroyed in
    // reverse order, so the store goes before its directory does.
    QTemporaryDir dir_;
    platform::matrix::MatrixStore store_{dir_.filePath("rooms.db").toStdString()};
};

TEST_F(RoomInfoTest, ADirectChatWithALeftPeerReadsItsStateCountsAndTags)
{
    const Json state = Json::array(
        {event("$c", "m.room.create", "@me:x", 1, {{"creator", "@me:x"}}, ""),
         event("$e", "m.room.encryption", "@me:x", 2, {{"algorithm", "m.megolm.v1.aes-sha2"}}, ""),
         event("$p", "m.room.power_levels", "@me:x", 3, {{"users", {{"@me:x", 100}}}, {"users_default", 0}}, ""),
         event("$m", "m.room.member", "@peer:x", 4,
               {{"membership", "leave"}, {"displayname", " Peer Name "}, {"avatar_url", "mxc://x/face"}}, "@peer:x")});
    // The newest event is another member's departure at 30, while the newest message is the own
    // one at 20. This gap lets the test tell the last event from the last activity.
    const Json timeline = Json::array(
        {event("$1", "m.room.message", "@peer:x", 10, {{"msgtype", "m.text"}, {"body", "xin chào"}}),
         event("$2", "m.room.message", "@me:x", 20, {{"msgtype", "m.text"}, {"body", "chào bạn"}}),
         event("$3", "m.room.member", "@other:x", 30, {{"membership", "leave"}}, "@other:x")});
    const Json room{
        {"state", {{"events", state}}},
        {"timeline", {{"events", timeline}}},
        {"unread_notifications", {{"notification_count", 0}, {"highlight_count", 0}}},
        {"summary", {{"m.joined_member_count", 1}, {"m.invited_member_count", 0}}},
        {"account_data",
         {{"events",
           {{{"type", "m.marked_unread"}, {"content", {{"unread", true}}}},
            {{"type", "m.tag"}, {"content", {{"tags", {{"m.favourite", {{"order", 0.25}}}}}}}}}}}}};
    // An enabled rule for the room with an empty action list is what mutes it.
    const Json pushRules{{"global", {{"room", {{{"rule_id", kRoom}, {"enabled", true}, {"actions", Json::array()}}}}}}};
    const RoomInfo info = build(room, {QStringLiteral("@me:x"), Json{{"@peer:x", {kRoom}}}, pushRules, {}});

    EXPECT_TRUE(info.isDirectChat);
    EXPECT_EQ(info.directPeerUserId, QStringLiteral("@peer:x"));
    EXPECT_EQ(info.directPeerDisplayName, QStringLiteral("Peer Name"));
    EXPECT_EQ(info.name, QStringLiteral("Peer Name"));
    EXPECT_EQ(info.avatarUrl, QStringLiteral("https://media/x/face"));
    // The peer's member state is leave, so nobody is there to be reached, though name and avatar
    // are still read from that state.
    EXPECT_EQ(info.peerAvailability, PeerAvailabilityStatus::unavailable);
    EXPECT_TRUE(info.isEncrypted);
    EXPECT_FALSE(info.isSpace);
    EXPECT_EQ(info.ownPowerLevel, 100);
    EXPECT_TRUE(info.isMuted);
    EXPECT_TRUE(info.isUnread) << "marked unread without a count";
    EXPECT_TRUE(info.isFavourite);
    EXPECT_EQ(info.favouriteOrder, 0.25);
    EXPECT_EQ(info.joinedMemberCount, 1);
    EXPECT_EQ(info.lastMessage, QStringLiteral("chào bạn"));
    EXPECT_EQ(info.lastMessageSenderName, QStringLiteral("Bạn"));
    EXPECT_TRUE(info.lastMessageIsMine);
    EXPECT_EQ(info.lastMessageStatus, MessageStatus::synced);
    EXPECT_EQ(info.lastEventId, QStringLiteral("$3"));
    EXPECT_EQ(info.lastActivityTime, QDateTime::fromMSecsSinceEpoch(20)) << "a departure does not count as activity";
}

TEST_F(RoomInfoTest, AGroupIsNamedByItsHeroesAndAnEnabledNotifyingRuleDoesNotMute)
{
    // Only @a:x has a member event. The hero @b:x has none and is shown by its local part, "b".
    const Json state = Json::array({event("$a", "m.room.member", "@a:x", 1, {{"membership", "join"}, {"displayname", "An"}}, "@a:x")});
    const Json room{{"state", {{"events", state}}},
                    {"summary", {{"m.heroes", {"@a:x", "@b:x"}}}},
                    {"unread_notifications", {{"notification_count", 2}, {"highlight_count", 1}}}};
    // The rule leaves out "enabled" and asks to notify, so its mere presence must not count as a
    // mute.
    const Json pushRules{{"global", {{"room", {{{"rule_id", kRoom}, {"actions", {"notify"}}}}}}}};
    const RoomInfo info = build(room, {QStringLiteral("@me:x"), Json(), pushRules, {}});

    EXPECT_FALSE(info.isDirectChat);
    EXPECT_EQ(info.heroes, (QStringList{"An", "b"}));
    EXPECT_EQ(info.name, QStringLiteral("An, b"));
    EXPECT_EQ(info.unreadCount, 2);
    EXPECT_EQ(info.highlightCount, 1);
    EXPECT_TRUE(info.isUnread);
    EXPECT_FALSE(info.isMuted);
    EXPECT_FALSE(info.lastMessage.has_value());
    // No power levels event was synced, and the own level is then 0.
    EXPECT_EQ(info.ownPowerLevel, 0);
}

TEST_F(RoomInfoTest, ARoomStaysEncryptedWhenALaterEncryptionEventNamesNoAlgorithm)
{
    const auto withEncryption = [](const std::string& id, Json content) {
        return Json{{"state", {{"events", {event(id, "m.room.encryption", "@a:x", 1, std::move(content), "")}}}}};
    };
    EXPECT_TRUE(build(withEncryption("$e1", {{"algorithm", "m.megolm.v1.aes-sha2"}}), {}).isEncrypted);
    // The store still holds the state of the call before. $e2 replaces $e1 as the current
    // encryption event and has no algorithm, yet the room must not fall back to unencrypted.
    EXPECT_TRUE(build(withEncryption("$e2", Json::object()), {}).isEncrypted);
}

} // namespace
} // namespace tessaly::core
