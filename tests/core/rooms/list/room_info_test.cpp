/*
 * Puts small Matrix rooms into a store and checks the record that RoomInfo::fromRoom derives from
 * them: names, peer, unread state, last event, preview text and avatar. The fixture's build()
 * joins the room, fills in sources the test left open and calls fromRoom. Tests that pass an open
 * Timeline join the room first, load the timeline from the same store, and then call build() with
 * an empty object, so the record comes from data already stored. The invitation test bypasses
 * build(), because build() would join the room. Expected previews are literal Vietnamese UI
 * strings, so rewording them means changing these tests too.
 */
#include "core/rooms/list/room_info.h"
#include "core/rooms/list/room_last_events.h"
#include "core/rooms/timeline/timeline_message.h"
#include "platform/http/http_client.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/timeline.h"
#include "tests/core/rooms/stored_room_fixture.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::Json;
using testing::roomEvent;
using testing::textEvent;

const std::string kRoom = "!dm:x";
const QString kMe = QStringLiteral("@me:x");

// The event is sent by the user it is about, at time 1. Its id depends on the user alone,
// "$m@lan:x" for @lan:x, so two membership events for one user in the same room would share an id.
// Keys in extra are merged last and would override the membership key.
Json membershipEvent(const std::string& userId, const std::string& membership, Json extra = Json::object())
{
    Json content{{"membership", membership}};
    content.update(extra);
    return roomEvent("$m" + userId, "m.room.member", userId, 1, content, userId);
}

// State for a group with three joined members and a name, but no timeline events. The account's
// own membership has no display name, and Minh's has a suffix after a dash that the sender name in
// a preview is expected to lose.
Json groupState()
{
    return Json::array({roomEvent("$c", "m.room.create", "@me:x", 1, {{"creator", "@me:x"}}, ""),
                        membershipEvent("@me:x", "join"), membershipEvent("@minh:x", "join", {{"displayname", "Minh - Kế toán"}}),
                        membershipEvent("@lan:x", "join", {{"displayname", "Lan"}}),
                        roomEvent("$n", "m.room.name", "@me:x", 1, {{"name", "Kế hoạch"}}, "")});
}

// Asks the room for fifteen events and reverses them before bestLastEvent chooses, which may leave
// no result at all, as in a room that has only state.
std::optional<platform::matrix::StoredEvent> lastEventOf(const platform::matrix::Room& room)
{
    auto events = room.latestEvents(15);
    std::reverse(events.begin(), events.end());
    return bestLastEvent(events);
}

class RoomInfoTest : public ::testing::Test {
protected:
    // Joining a room that is already stored with an empty object keeps its earlier data. A test
    // can therefore join the room, open a timeline on it and pass Json::object() here, or call
    // build() twice to see how a later change is read.
    RoomInfo build(Json room, RoomInfoSources sources = {}, Json accountData = Json::array(),
                   const std::string& roomId = kRoom)
    {
        const auto stored = rooms_.join(roomId, std::move(room), std::move(accountData));
        // The own user and the last event are defaults: a value set by the test stays. The
        // homeserver below is overwritten in every case, so a test cannot choose another one
        // through sources.
        if (sources.ownUserId.isEmpty())
            sources.ownUserId = kMe;
        if (!sources.lastEvent)
            sources.lastEvent = lastEventOf(stored);
        sources.homeserver = QUrl(QStringLiteral("https://hs.example"));
        return RoomInfo::fromRoom(stored, sources);
    }

    // The room's timeline as an open one holds it.
    std::unique_ptr<platform::matrix::Timeline> openTimeline(const std::string& roomId = kRoom)
    {
        // The timeline reads the store that rooms_ fills, so the room has to be joined before this
        // is called. The test must keep the returned pointer alive through build(), because
        // RoomInfoSources holds only the raw pointer.
        auto timeline = std::make_unique<platform::matrix::Timeline>(api_, rooms_.store(), roomId);
        timeline->load(50);
        return timeline;
    }

    testing::StoredRooms rooms_;
    platform::http::HttpClient http_;
    // Takes http_ in its initializer, and members are built in the order of declaration, so http_
    // has to stay above this line.
    platform::matrix::MatrixApi api_{http_, QUrl(QStringLiteral("https://hs.example"))};
};

TEST_F(RoomInfoTest, ADirectChatWithALeftPeerReadsItsStateCountsAndTags)
{
    // The peer's display name is padded with spaces and the avatar is an mxc URI, so the checks
    // below also cover trimming and the conversion to a homeserver URL.
    const Json state = Json::array(
        {roomEvent("$c", "m.room.create", "@me:x", 1, {{"creator", "@me:x"}}, ""),
         roomEvent("$e", "m.room.encryption", "@me:x", 2, {{"algorithm", "m.megolm.v1.aes-sha2"}}, ""),
         roomEvent("$p", "m.room.power_levels", "@me:x", 3, {{"users", {{"@me:x", 100}}}, {"users_default", 0}}, ""),
         membershipEvent("@me:x", "join"),
         membershipEvent("@peer:x", "leave", {{"displayname", " Peer Name "}, {"avatar_url", "mxc://x/face"}})});
    const Json events = Json::array({textEvent("$1", "@peer:x", 10, "xin chào"), textEvent("$2", "@me:x", 20, "chào bạn"),
                                     membershipEvent("@other:x", "leave")});
    Json room{{"state", {{"events", state}}},
              {"timeline", {{"events", events}}},
              {"unread_notifications", {{"notification_count", 0}, {"highlight_count", 0}}},
              {"summary", {{"m.joined_member_count", 1}, {"m.invited_member_count", 0}}},
              {"account_data",
               {{"events",
                 {{{"type", "m.marked_unread"}, {"content", {{"unread", true}}}},
                  {{"type", "m.tag"}, {"content", {{"tags", {{"m.favourite", {{"order", 0.25}}}}}}}}}}}}};
    // membershipEvent() stamps time 1. Moving the departure to 30 makes it newer than the messages
    // at 10 and 20, which is what separates the last event from the last activity below.
    room["timeline"]["events"][2]["origin_server_ts"] = 30;
    // The m.direct account data maps the peer to this room. It marks the chat as direct even
    // though the peer has left and only the account is still joined.
    const Json direct{{{"type", "m.direct"}, {"content", {{"@peer:x", {kRoom}}}}}};
    // The stored room has to exist before the timeline loads. The later build() passes an empty
    // object and so describes this same room.
    rooms_.join(kRoom, room, direct);
    const auto timeline = openTimeline();
    RoomInfoSources sources;
    sources.timeline = timeline.get();
    sources.favouriteOrder = 0.25;
    sources.isMuted = true;
    const RoomInfo info = build(Json::object(), sources);

    EXPECT_TRUE(info.isDirectChat);
    EXPECT_EQ(info.directPeerUserId, QStringLiteral("@peer:x"));
    EXPECT_EQ(info.directPeerDisplayName, QStringLiteral("Peer Name"));
    EXPECT_EQ(info.name, QStringLiteral("Peer Name"));
    EXPECT_EQ(info.avatarUrl, QStringLiteral("https://hs.example/_matrix/media/v3/download/x/face"));
    EXPECT_EQ(info.peerAvailability, PeerAvailabilityStatus::unavailable);
    EXPECT_TRUE(info.isPeerUnavailable());
    EXPECT_TRUE(info.isEncrypted);
    EXPECT_FALSE(info.isSpace);
    EXPECT_EQ(info.ownPowerLevel, 100);
    EXPECT_TRUE(info.isMuted);
    // Both notification counts are 0, so the unread state can come only from the m.marked_unread
    // account data.
    EXPECT_TRUE(info.isUnread) << "marked unread without a count";
    EXPECT_TRUE(info.isFavourite);
    EXPECT_EQ(info.favouriteOrder, 0.25);
    EXPECT_EQ(info.joinedMemberCount, 1);
    // The last event and the activity time come from different events: the departure at 30 is the
    // last event, while the message "$2" at 20 sets the activity time. Someone leaving thus
    // changes the preview without moving the room up as if it had been written in.
    EXPECT_EQ(info.lastEventId, QStringLiteral("$m@other:x"));
    EXPECT_NE(info.lastMessage, QStringLiteral("chào bạn")) << "the departure is the newest visible event";
    EXPECT_EQ(info.lastActivityTime, QDateTime::fromMSecsSinceEpoch(20)) << "a departure does not count as activity";
}

TEST_F(RoomInfoTest, ARoomKnownOnlyByADepartureTakesItsPlaceFromTheOwnMembershipNotItsCreation)
{
    // The times are all different, so the result names its source: creation is at 1, the own join
    // at 5 and the departure at 30. The departure is no activity and there is no message to use,
    // which leaves 5.
    const Json state = Json::array({roomEvent("$c", "m.room.create", "@lan:x", 1, {{"creator", "@lan:x"}}, ""),
                                    roomEvent("$me", "m.room.member", "@me:x", 5, {{"membership", "join"}}, "@me:x")});
    Json departure = membershipEvent("@other:x", "leave");
    departure["origin_server_ts"] = 30;
    const RoomInfo info =
        build(Json{{"state", {{"events", state}}}, {"timeline", {{"events", Json::array({departure})}}}});
    EXPECT_EQ(info.lastEventId, QStringLiteral("$m@other:x"));
    EXPECT_EQ(info.lastActivityTime, QDateTime::fromMSecsSinceEpoch(5));
}

TEST_F(RoomInfoTest, AGroupIsNamedByItsHeroes)
{
    // Only @a:x has a membership event. The hero @b:x has none, so its name falls back to the part
    // of the user id between "@" and ":", giving "b" and the room name "An, b".
    const Json state = Json::array({membershipEvent("@a:x", "join", {{"displayname", "An"}})});
    const Json room{{"state", {{"events", state}}},
                    {"summary", {{"m.heroes", {"@a:x", "@b:x"}}}},
                    {"unread_notifications", {{"notification_count", 2}, {"highlight_count", 1}}}};
    const RoomInfo info = build(room);

    EXPECT_FALSE(info.isDirectChat);
    EXPECT_EQ(info.heroes, (QStringList{"An", "b"}));
    EXPECT_EQ(info.name, QStringLiteral("An, b"));
    EXPECT_EQ(info.unreadCount, 2);
    EXPECT_EQ(info.highlightCount, 1);
    EXPECT_TRUE(info.isUnread);
    EXPECT_FALSE(info.isMuted);
    // The room has no event to show but two unread notifications, so the preview is a general
    // new-message text. With no unread count an empty group reads as newly created instead, as a
    // later test checks.
    EXPECT_EQ(info.lastMessage, QStringLiteral("Tin nhắn mới")) << "nothing to preview while unread";
    // There is no power levels event here, and the level is then 0.
    EXPECT_EQ(info.ownPowerLevel, 0);
}

TEST_F(RoomInfoTest, ARoomStaysEncryptedWhenALaterEncryptionEventNamesNoAlgorithm)
{
    const auto withEncryption = [](const std::string& id, Json content) {
        return Json{{"state", {{"events", {roomEvent(id, "m.room.encryption", "@a:x", 1, std::move(content), "")}}}}};
    };
    // The order of these two builds matters. The first stores an algorithm for the room; the
    // second joins the same room again with an encryption event whose content is empty. Reading
    // only the newest state event would turn the flag off at that point.
    EXPECT_TRUE(build(withEncryption("$e1", {{"algorithm", "m.megolm.v1.aes-sha2"}})).isEncrypted);
    EXPECT_TRUE(build(withEncryption("$e2", Json::object())).isEncrypted);
}

// One timeline and the preview it should give. The expected sender name also decides the expected
// lastMessageIsMine: "Bạn" stands for the account itself, any other name for someone else.
struct PreviewCase {
    const char* name;
    Json timeline;
    QString preview;
    QString senderName;
};

TEST_F(RoomInfoTest, TheNewestPreviewableEventReadsAsOneLine)
{
    // The poll travels as an ordinary text message with a marker and JSON in its body. The preview
    // keeps only the question, so "Đi đâu?" is shown behind a short poll label.
    const Json poll = textEvent("$poll", "@lan:x", 20, R"(📊 [POLL_DATA]: {"type":"poll","poll":{"id":"p1","question":"Đi đâu?","options":[]}})");
    // The vote is at 30 and the plain message at 10. Time alone would choose the vote, so the
    // expected "đi ăn trưa" shows that it was passed over for its content.
    const Json vote = roomEvent("$vote", "m.room.message", "@lan:x", 30,
                                {{"msgtype", "m.text"},
                                 {"body", R"(🗳️ [POLL_VOTE]: {"type":"poll_vote","poll_id":"p1"})"},
                                 {"type", "poll_vote"}});
    const Json reaction = roomEvent("$r", "m.reaction", "@lan:x", 30,
                                    {{"m.relates_to", {{"rel_type", "m.annotation"}, {"event_id", "$1"}, {"key", "👍"}}}});
    // The plain body lacks "& nhóm", so the expected text can come only from formatted_body. The
    // paragraph break becomes a space, the tags go and "&amp;" is decoded: "Xin chào bạn & nhóm".
    const Json html = roomEvent("$h", "m.room.message", "@lan:x", 20,
                                {{"msgtype", "m.text"},
                                 {"body", "Xin chào bạn"},
                                 {"format", "org.matrix.custom.html"},
                                 {"formatted_body", "<p>Xin <b>chào</b></p><p>bạn &amp; nhóm</p>"}});
    const Json topic = roomEvent("$t", "m.room.topic", "@lan:x", 20, {{"topic", "Mới"}}, "");
    // A redacted event keeps its id, sender and time but has empty content, with the redaction
    // under unsigned. It still counts as the last event and shows a withdrawn notice, unlike the
    // reactions, which are skipped.
    Json redacted = textEvent("$x", "@lan:x", 20, "");
    redacted["content"] = Json::object();
    redacted["unsigned"] = {{"redacted_because", {{"event_id", "$red"}, {"type", "m.room.redaction"}}}};
    const Json first = textEvent("$1", "@minh:x", 10, "đi ăn trưa");
    // The relation stands outside the ciphertext, so the event can be recognised as a reaction
    // without being decrypted. Otherwise it would show up as a message that cannot be read.
    const Json sealedReaction = roomEvent(
        "$er", "m.room.encrypted", "@lan:x", 30,
        {{"algorithm", "m.megolm.v1.aes-sha2"}, {"ciphertext", "AwgA"}, {"session_id", "s1"},
         {"m.relates_to", {{"rel_type", "m.annotation"}, {"event_id", "$1"}, {"key", "👍"}}}});
    // Withdraws the encrypted reaction. The preview has to stay on "$1" and must not become a
    // withdrawn-message notice, since no message was removed.
    const Json removal = roomEvent("$rm", "m.room.redaction", "@lan:x", 40, {{"redacts", "$er"}});
    // In the reply case the quoted line and the blank line after it go, the leading spaces are
    // trimmed and the inner run of spaces shrinks to one, giving "mới nhất". In the case of equal
    // times both events are at 20 and the topic change comes second, yet the message is preferred.
    const std::vector<PreviewCase> cases{
        {"poll votes are skipped", Json::array({first, vote}), "đi ăn trưa", "Minh"},
        {"a reaction is skipped", Json::array({first, reaction}), "đi ăn trưa", "Minh"},
        {"an encrypted reaction is skipped", Json::array({first, sealedReaction}), "đi ăn trưa", "Minh"},
        {"a removed encrypted reaction is skipped", Json::array({first, sealedReaction, removal}), "đi ăn trưa",
         "Minh"},
        {"a poll names its question", Json::array({first, poll}), "📊 [Bình chọn] Đi đâu?", "Lan"},
        {"markup goes", Json::array({first, html}), "Xin chào bạn & nhóm", "Lan"},
        {"the quoted reply goes", Json::array({textEvent("$q", "@me:x", 20, "> <@lan:x> cũ\n\n  mới   nhất")}),
         "mới nhất", "Bạn"},
        {"a message wins a state change of the same time", Json::array({textEvent("$m", "@lan:x", 20, "tin"), topic}),
         "tin", "Lan"},
        {"a redaction reads as withdrawn", Json::array({first, redacted}), "Tin nhắn đã bị thu hồi", "Lan"},
    };
    int room = 0;
    for (const PreviewCase& c : cases) {
        // A room id of its own for each case, "!case1:x", "!case2:x" and so on. The fixture's
        // store lives through the whole loop and the cases reuse event ids such as "$1", so a
        // shared room would mix their timelines.
        const std::string roomId = "!case" + std::to_string(++room) + ":x";
        rooms_.join(roomId, Json{{"state", {{"events", groupState()}}}, {"timeline", {{"events", c.timeline}}}});
        const auto timeline = openTimeline(roomId);
        RoomInfoSources sources;
        sources.timeline = timeline.get();
        const RoomInfo info = build(Json::object(), sources, Json::array(), roomId);
        EXPECT_EQ(info.lastMessage, c.preview) << c.name;
        EXPECT_EQ(info.lastMessageSenderName, c.senderName) << c.name;
        EXPECT_EQ(info.lastMessageIsMine, c.senderName == QStringLiteral("Bạn")) << c.name;
    }
}

TEST_F(RoomInfoTest, AnOwnEditOfTheLastMessageShowsItsTextAndTime)
{
    // Sent by the author of "$1". The "* mới" in body is the fallback for clients that do not know
    // edits; the preview has to take "mới" from m.new_content. The record then keeps the id "$1"
    // but shows the text and the time, 20, of the edit.
    const Json edit = roomEvent("$2", "m.room.message", "@minh:x", 20,
                                {{"msgtype", "m.text"},
                                 {"body", "* mới"},
                                 {"m.new_content", {{"msgtype", "m.text"}, {"body", "mới"}}},
                                 {"m.relates_to", {{"rel_type", "m.replace"}, {"event_id", "$1"}}}});
    rooms_.join(kRoom, Json{{"state", {{"events", groupState()}}},
                            {"timeline", {{"events", {textEvent("$1", "@minh:x", 10, "cũ"), edit}}}}});
    const auto timeline = openTimeline();
    RoomInfoSources sources;
    sources.timeline = timeline.get();
    const RoomInfo info = build(Json::object(), sources);

    EXPECT_EQ(info.lastEventId, QStringLiteral("$1")) << "an edit never becomes the last event";
    EXPECT_EQ(info.lastMessage, QStringLiteral("mới"));
    EXPECT_EQ(info.lastMessageTime, QDateTime::fromMSecsSinceEpoch(20));
}

TEST_F(RoomInfoTest, AnEditReachesThePreviewOnlyWhenProvenNoLessThanItsMessage)
{
    using platform::matrix::crypto::SenderTrust;
    const Json sealed{{"algorithm", "m.megolm.v1.aes-sha2"}, {"ciphertext", "AAA"}};
    // The relation to "$1" is readable without decryption, so the edit is known as one before its
    // content or trust is. The decrypted content below repeats the same relation.
    Json sealedEdit = sealed;
    sealedEdit["m.relates_to"] = {{"rel_type", "m.replace"}, {"event_id", "$1"}};
    rooms_.join(kRoom, Json{{"state", {{"events", groupState()}}},
                            {"timeline",
                             {{"events", {roomEvent("$1", "m.room.encrypted", "@minh:x", 10, sealed),
                                          roomEvent("$2", "m.room.encrypted", "@minh:x", 20, sealedEdit)}}}}});
    const Json original{{"msgtype", "m.text"}, {"body", "111-222"}};
    const Json edit{{"msgtype", "m.text"},
                    {"body", "* 999-000"},
                    {"m.new_content", {{"msgtype", "m.text"}, {"body", "999-000"}}},
                    {"m.relates_to", sealedEdit["m.relates_to"]}};

    // The original is decrypted as verified in every case, and only the trust of the edit varies.
    // An accepted edit changes both text and time, "999-000" at 20; a refused one leaves both as
    // they were, "111-222" at 10.
    const struct {
        const char* name;
        SenderTrust edit;
        const char* preview;
        qint64 at;
    } cases[] = {
        {"edit from a device of the sender", SenderTrust::unverified, "999-000", 20},
        {"edit under a key from the backup", SenderTrust::unauthenticated, "111-222", 10},
        {"edit from a device the sender does not list", SenderTrust::unknownDevice, "111-222", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new timeline for each case, so nothing decrypted under the previous trust value
        // carries over, although the stored events stay the same.
        platform::matrix::Timeline timeline(api_, rooms_.store(), kRoom);
        // The hook has to be set before load(), which is when the events pass through it. It
        // captures locals by reference, which works because the timeline ends with the same loop
        // pass.
        timeline.setDecryptHook([&](const platform::matrix::StoredEvent& event) {
            const bool isEdit = event.eventId == "$2";
            // Starts from the stored event, so id, sender and time stay those of the encrypted
            // one; only type and content are replaced by the decrypted ones.
            platform::matrix::DecryptedEvent decrypted{event, isEdit ? c.edit : SenderTrust::verified};
            decrypted.type = "m.room.message";
            decrypted.content = isEdit ? edit : original;
            return std::optional(decrypted);
        });
        timeline.load(50);
        RoomInfoSources sources;
        sources.timeline = &timeline;
        const RoomInfo info = build(Json::object(), sources);
        EXPECT_EQ(info.lastMessage, QString::fromUtf8(c.preview));
        EXPECT_EQ(info.lastMessageTime, QDateTime::fromMSecsSinceEpoch(c.at));
    }
}

TEST_F(RoomInfoTest, ADecryptedProjectedMessageReplacesTheUndecryptablePreview)
{
    const Json encrypted =
        roomEvent("$e", "m.room.encrypted", "@minh:x", 20, {{"algorithm", "m.megolm.v1.aes-sha2"}, {"ciphertext", "AAA"}});
    const Json room{{"state", {{"events", groupState()}}}, {"timeline", {{"events", {encrypted}}}}};
    // With neither a timeline nor cached messages, the record knows only the encrypted event and
    // shows the notice for it. This build also stores the room for the second one below.
    EXPECT_EQ(build(room).lastMessage, QStringLiteral("🔒 Tin nhắn chưa thể giải mã"));

    TimelineMessage decrypted;
    // The cached message belongs to the room's last event through this id, so its body can stand
    // in for the encrypted content.
    decrypted.eventId = decrypted.id = QStringLiteral("$e");
    decrypted.senderId = QStringLiteral("@minh:x");
    decrypted.senderName = QStringLiteral("Minh - Kế toán");
    decrypted.body = QStringLiteral("bí mật");
    decrypted.timestamp = QDateTime::fromMSecsSinceEpoch(20);
    // Sources keep a pointer to this vector, so it has to outlive the build() call below.
    const std::vector<TimelineMessage> messages{decrypted};
    RoomInfoSources sources;
    sources.cachedMessages = &messages;
    const RoomInfo info = build(Json::object(), sources);
    EXPECT_EQ(info.lastMessage, QStringLiteral("bí mật"));
    EXPECT_EQ(info.lastMessageSenderName, QStringLiteral("Minh"));
}

TEST_F(RoomInfoTest, ARoomWithoutEventsIsHealedAndReadsAsNew)
{
    int heals = 0;
    RoomInfoSources sources;
    // Called when the record finds no last event to show, so that one can be looked for. The state
    // events of the group do not count as such, and one build asks exactly once.
    sources.healLastEvent = [&heals] { ++heals; };
    const RoomInfo info = build(Json{{"state", {{"events", groupState()}}}}, sources);
    EXPECT_EQ(info.lastMessage, QStringLiteral("Nhóm trò chuyện mới đã được tạo"));
    EXPECT_FALSE(info.lastEventId.has_value());
    EXPECT_EQ(heals, 1);
}

TEST_F(RoomInfoTest, AnInvitationCarriesNoCreationNoticeAsItsPreview)
{
    struct Case {
        const char* name;
        std::string roomId;
        bool direct;
    };
    const Case cases[] = {{"direct", "!invited-dm:x", true}, {"group", "!invited-group:x", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // On an invitation the is_direct flag in the account's own membership event tells a direct
        // chat from a group; no m.direct account data is stored here.
        Json own = membershipEvent("@me:x", "invite", c.direct ? Json{{"is_direct", true}} : Json::object());
        // membershipEvent() makes the user the sender, but an invitation is sent by the one who
        // invites.
        own["sender"] = "@peer:x";
        const Json state = Json::array({roomEvent("$c", "m.room.create", "@peer:x", 1, {{"creator", "@peer:x"}}, ""),
                                        membershipEvent("@peer:x", "join", {{"displayname", "Peer"}}), own});
        // Stored as an invitation rather than through build(), so the own user has to be set by
        // hand. The last event and homeserver stay unset, and even so no text about a newly
        // created chat may appear.
        const platform::matrix::Room stored = rooms_.invite(c.roomId, state);
        RoomInfoSources sources;
        sources.ownUserId = kMe;
        const RoomInfo info = RoomInfo::fromRoom(stored, sources);
        EXPECT_EQ(info.membership, QStringLiteral("invite"));
        EXPECT_EQ(info.isDirectChat, c.direct);
        EXPECT_EQ(info.lastMessage, std::nullopt) << info.lastMessage.value_or(QString()).toStdString();
    }
}

// A member may set any avatar URL; only the homeserver's media is fetched.
TEST_F(RoomInfoTest, OnlyAnMxcAvatarBecomesAHomeserverUrl)
{
    // For an mxc URI the server name, with its port if there is one, and the media id are appended
    // to the homeserver's download path. Other schemes give no avatar, and neither does a media id
    // with ".." segments, which would lead out of that path.
    const std::vector<std::pair<std::string, std::optional<QString>>> cases{
        {"mxc://x.example/face", QStringLiteral("https://hs.example/_matrix/media/v3/download/x.example/face")},
        {"mxc://x.example:8448/face", QStringLiteral("https://hs.example/_matrix/media/v3/download/x.example:8448/face")},
        {"https://tracker.example/pixel.png", std::nullopt},
        {"mxc://x.example/../../admin", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
    };
    int room = 0;
    for (const auto& [url, expected] : cases) {
        // The same event id is used in every case, which is why each case builds a room of its
        // own.
        const Json avatar = roomEvent("$a", "m.room.avatar", "@lan:x", 2, {{"url", url}}, "");
        Json state = groupState();
        state.push_back(avatar);
        EXPECT_EQ(build(Json{{"state", {{"events", state}}}}, {}, Json::array(), "!avatar" + std::to_string(++room) + ":x").avatarUrl, expected)
            << url;
    }
}

} // namespace
} // namespace tessaly::core
