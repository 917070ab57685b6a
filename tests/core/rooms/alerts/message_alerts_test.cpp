/*
 * Feeds hand-made syncs to MessageAlerts and compares the banners, desktop notifications and
 * social hand-overs that come out, with no server involved. FakeSources answers what the alerts
 * ask about room, sender, push rule, settings and decrypted content; small helpers build the
 * events, and syncOf() packs them into one set of changes. Each table case fills the fake, sends a
 * warm-up sync unless the first sync is its subject, and then sends its own events. The warm-up is
 * needed because the first sync after construction or reset() alerts nothing. The last two tests
 * call RememberedKeys and formatNotificationBody() directly.
 */
#include "core/rooms/alerts/message_alerts.h"
#include "core/rooms/timeline/message_text.h"
#include "core/notifications/notification_settings_service.h"
#include "core/notifications/push_request_store.h"
#include "core/utils/copy_of.h"
#include "tests/core/rooms/alerts/recorded_alerts.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>
#include <map>

namespace tessaly::core {
namespace {

using platform::matrix::StoredEvent;
using Json = nlohmann::ordered_json;

// A fixed start time, used both as the clock of MessageAlerts and as the base of the events'
// timestamps, so the age checks do not depend on the machine's clock.
const QDateTime kStart = QDateTime::fromMSecsSinceEpoch(1'767'225'600'000, Qt::UTC);
const QString kOwn = QStringLiteral("@an:x");
const QString kRoom = QStringLiteral("!nhom:x");

// Stands in for the session's data with public fields, which a case changes before the first sync.
// The answers ignore the room ID, so the joined room and the invited ones share the same facts,
// rule and settings.
struct FakeSources : MessageAlertSources {
    // Starts as an ordinary group: none of the four flags is set and only the label is given.
    // Cases switch on direct, encrypted or socialFeed by name.
    AlertRoom facts{false, false, false, false, QStringLiteral("Nhóm dự án")};
    RoomPushRuleState rule = RoomPushRuleState::notify;
    NotificationSettings notificationSettings;
    // What the client's lookup gives, by event id; the sync's copy otherwise.
    std::map<std::string, StoredEvent> decrypted;
    // Holds the events as the sync delivered them. An encrypted event without a clear content is
    // found here only, still with its ciphertext.
    std::map<std::string, StoredEvent> stored;
    // The join texts of member events, by event id.
    std::map<std::string, QString> joinBodies;

    // The session stays the current one and no room is open, so neither of these answers can hold
    // back an alert in these tests.
    bool isCurrent() override { return true; }
    QString ownUserId() override { return kOwn; }
    std::optional<QString> openRoomId() override { return std::nullopt; }
    std::optional<AlertRoom> room(const QString&) override { return facts; }
    AlertInvitation invitation(const QString&, const QString&) override
    {
        // The inviter is a fixed user; the room name follows the label, so the invitation texts
        // change with facts.
        return {false, QStringLiteral("@lan:x"), QStringLiteral("Lan"), facts.label};
    }
    AlertSender sender(const QString&, const QString& senderId) override
    {
        // Lets one sender fail in the middle of a sync. The case with three messages uses it to
        // show that the first and third still alert when the second throws.
        if (senderId == QLatin1String("@broken:x"))
            throw std::runtime_error("unreadable member state");
        return {QStringLiteral("Lan"), std::nullopt};
    }
    RoomPushRuleState pushRule(const QString&) override { return rule; }
    std::optional<QString> memberJoinBody(const QString&, const StoredEvent& event,
                                          const std::vector<StoredEvent>&) override
    {
        // A member event without an entry here counts as no join. That is how "$renamed" stands
        // for a profile change although both events have the same content.
        const auto it = joinBodies.find(event.eventId);
        return it == joinBodies.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    QCoro::Task<std::optional<StoredEvent>> lookupEvent(QString, QString eventId) override
    {
        // The clear copy comes first, then the synced one, and nothing for an unknown ID such as
        // the warm-up's "$warm". The IDs are taken by value: a coroutine keeps its own copy of
        // value parameters, while a reference could dangle once it is suspended.
        const std::string id = eventId.toStdString();
        if (const auto it = decrypted.find(id); it != decrypted.end())
            co_return copyOf(it->second);
        const auto it = stored.find(id);
        co_return it == stored.end() ? std::nullopt : std::optional<StoredEvent>(it->second);
    }
    // Offers no other text for an event, so the alert text has to come from the looked-up or
    // synced content.
    std::optional<QString> projectedBody(const QString&, const QString&) override { return std::nullopt; }
    NotificationSettings settings(const QString&) override { return notificationSettings; }
    // The events handed to the social alerts, "+" marking a readable copy.
    std::vector<std::string> social;
    void startSocialAlert(const QString&, const StoredEvent& event, const std::optional<StoredEvent>& readable) override
    {
        // Order is kept, so the tests compare the sequence as well as the set. "$sealed+" means
        // the readable copy came along, "$sealed" that only the ciphertext was handed over.
        social.push_back(event.eventId + (readable ? "+" : ""));
    }
};

// By default the event is from another user and one second after the start, so neither the
// own-message nor the age check stops it. A negative offset puts it before the start.
StoredEvent message(const char* id, Json content, const char* sender = "@lan:x", qint64 sentAfterStartMs = 1000)
{
    StoredEvent event;
    event.eventId = id;
    event.type = "m.room.message";
    event.sender = sender;
    event.originServerTs = kStart.toMSecsSinceEpoch() + sentAfterStartMs;
    event.content = std::move(content);
    return event;
}

StoredEvent text(const char* id, const char* body, const char* sender = "@lan:x", qint64 sentAfterStartMs = 1000)
{
    return message(id, {{"msgtype", "m.text"}, {"body", body}}, sender, sentAfterStartMs);
}

// Swaps the type only; ID, sender, time and content stay as the event passed in had them.
StoredEvent typed(const char* type, StoredEvent event)
{
    event.type = type;
    return event;
}

StoredEvent post(const char* id, const char* sender = "@lan:x", qint64 sentAfterStartMs = 1000)
{
    return typed("app.social.post", message(id, {{"content", "Bài mới"}}, sender, sentAfterStartMs));
}

// Whatever is passed as extra ends up beside the relation in the content. The social test uses
// this to name a post in "post_id" while the reaction's target is a plain message.
StoredEvent reaction(const char* id, const char* target, Json extra = Json::object())
{
    extra["m.relates_to"] = {{"rel_type", "m.annotation"}, {"event_id", target}, {"key", "👍"}};
    return typed("m.reaction", message(id, std::move(extra)));
}

// The state key equals the sender, which makes it a member event about the sender and not about
// someone else.
StoredEvent joined(const char* id)
{
    StoredEvent event = message(id, {{"membership", "join"}});
    event.type = "m.room.member";
    event.stateKey = event.sender;
    return event;
}

// Keeps the ID, sender and time of a text but replaces the content with ciphertext. What it says
// in the clear is given separately, in the case's map under the same ID.
StoredEvent sealed(const char* id)
{
    StoredEvent event = text(id, "");
    event.type = "m.room.encrypted";
    event.content = {{"algorithm", "m.megolm.v1.aes-sha2"}, {"ciphertext", "AwgA"}, {"session_id", "s1"}};
    return event;
}

// An encrypted reaction: its relation stays readable outside the ciphertext.
StoredEvent sealedReaction(const char* id)
{
    StoredEvent event = sealed(id);
    event.content["m.relates_to"] = {{"rel_type", "m.annotation"}, {"event_id", "$warm"}, {"key", "👍"}};
    return event;
}

// One row of the table. The events arrive together in a single sync, in the order given, and the
// expected lists are compared in order and in full, so an extra alert fails the case as much as a
// missing one.
struct AlertCase {
    const char* name;
    std::vector<StoredEvent> events;
    // The clear contents of the encrypted events, by event id.
    std::map<std::string, Json> clear;
    // May be empty. Otherwise it runs after the events are stored and before the settings are
    // written to the service, so changes to the settings reach both places.
    std::function<void(FakeSources&)> setup;
    std::vector<QString> banners;
    // Title, " | " and body of each desktop notification.
    std::vector<QString> desktop;
    // When true the warm-up sync is left out, and the case's events and invitations are themselves
    // the first sync.
    bool firstSync = false;
    // Each entry becomes an invited room of its own, so naming a room twice repeats the invitation
    // within one sync.
    std::vector<QString> invitedRooms;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of AlertCase.
// Without it a failing case would be printed as raw bytes and not by its name.
void PrintTo(const AlertCase& c, std::ostream* out)
{
    *out << c.name;
}

// The ID has to match kOwn, or the mention would be of someone else.
const Json kMentionsOwn = {{"user_ids", {"@an:x"}}};

// Built when the program starts, from top to bottom of the file, so kStart and kMentionsOwn must
// stay above it. The age limit is tested at its edge: an event at start - 45,000 ms is dropped,
// one at start - 44,999 ms alerts. Several cases end with a plain message, "Sau cùng", which shows
// that alerts still work after the silent events before it.
const AlertCase kCases[] = {
    {"the first sync alerts nothing", {text("$a", "Chào cả nhóm")}, {}, {}, {}, {}, true, {QStringLiteral("!moi:x")}},
    {"a group message alerts with the room as title",
     {text("$a", "Chào cả nhóm")},
     {},
     {},
     {QStringLiteral("Chào cả nhóm")},
     {QStringLiteral("Nhóm dự án | Lan: Chào cả nhóm")}},
    {"own messages never alert", {text("$a", "Của tôi", "@an:x")}, {}, {}, {}, {}},
    {"one event alerts once", {text("$a", "Một lần"), text("$a", "Một lần")}, {}, {},
     {QStringLiteral("Một lần")}, {QStringLiteral("Nhóm dự án | Lan: Một lần")}},
    {"a muted room never alerts",
     {text("$a", "Im lặng"), joined("$joined")},
     {},
     [](FakeSources& s) {
         // The join gets a text as well, because a member event without one is silent anyway and
         // would prove nothing about muting.
         s.rule = RoomPushRuleState::dontNotify;
         s.joinBodies["$joined"] = QStringLiteral("Lan đã tham gia nhóm");
     },
     {},
     {}},
    {"a mentions-only room alerts only a mention",
     {text("$a", "Không nhắc ai"),
      message("$b", {{"msgtype", "m.text"}, {"body", "Nhắc An"}, {"m.mentions", kMentionsOwn}})},
     {},
     [](FakeSources& s) { s.rule = RoomPushRuleState::mentionsOnly; },
     {QStringLiteral("Nhắc An")},
     {QStringLiteral("Nhóm dự án | Lan: Nhắc An")}},
    {"with group messages off, an encrypted mention still alerts",
     {sealed("$a"), sealed("$b")},
     {{"$a", {{"msgtype", "m.text"}, {"body", "Không nhắc"}}},
      {"$b", {{"msgtype", "m.text"}, {"body", "An xem giúp"}, {"m.mentions", kMentionsOwn}}}},
     [](FakeSources& s) { s.notificationSettings.enableGroupMessages = false; },
     {QStringLiteral("An xem giúp")},
     {QStringLiteral("Nhóm dự án | Lan: An xem giúp")}},
    {"sent 45 s before the start is old, a millisecond later is not",
     {text("$old", "Cũ", "@lan:x", -45'000), text("$new", "Mới", "@lan:x", -44'999)},
     {},
     {},
     {QStringLiteral("Mới")},
     {QStringLiteral("Nhóm dự án | Lan: Mới")}},
    {"an encrypted message alerts with its decrypted text, an unreadable one as secure",
     {sealed("$a"), sealed("$b")},
     {{"$a", {{"msgtype", "m.text"}, {"body", "Bí mật &amp; riêng"}}},
      {"$b", {{"msgtype", "m.bad.encrypted"}, {"body", "** Unable to decrypt: missing key **"}}}},
     {},
     {QStringLiteral("Bí mật & riêng"), QStringLiteral("🔒 Tin nhắn bảo mật")},
     {QStringLiteral("Nhóm dự án | Lan: Bí mật & riêng"), QStringLiteral("Nhóm dự án | Lan: 🔒 Tin nhắn bảo mật")}},
    {"an encrypted reaction never alerts, read or unreadable",
     {sealedReaction("$read"), sealedReaction("$unread"), text("$after", "Sau cùng")},
     {{"$read", {{"m.relates_to", {{"rel_type", "m.annotation"}, {"event_id", "$warm"}, {"key", "👍"}}}}}},
     {},
     {QStringLiteral("Sau cùng")},
     {QStringLiteral("Nhóm dự án | Lan: Sau cùng")}},
    {"relay messages never alert, in the clear or encrypted",
     {message("$vote", {{"msgtype", "m.text"},
                        {"body", R"(🗳️ [POLL_VOTE]: {"type":"poll_vote","poll_id":"p1"})"},
                        {"type", "poll_vote"}}),
      text("$close", R"(🔒 [POLL_CLOSE]: {"type":"poll_close","poll_id":"p1"})"),
      message("$task", {{"msgtype", "m.text"}, {"body", "cập nhật"}, {"type", "task_update"}}), sealed("$svote"),
      sealed("$stask"), text("$after", "Sau cùng")},
     {{"$svote",
       {{"msgtype", "m.text"}, {"body", R"(🗳️ [POLL_VOTE]: {"type":"poll_vote","poll_id":"p1"})"}, {"type", "poll_vote"}}},
      {"$stask", {{"msgtype", "m.text"}, {"body", R"(📋 [TASK_UPDATE]: {"type":"task_update","task_id":"t"})"}}}},
     {},
     {QStringLiteral("Sau cùng")},
     {QStringLiteral("Nhóm dự án | Lan: Sau cùng")}},
    {"a failing event ends only its own alert",
     {text("$1", "Một"), text("$2", "Hỏng", "@broken:x"), text("$3", "Ba")},
     {},
     {},
     {QStringLiteral("Một"), QStringLiteral("Ba")},
     {QStringLiteral("Nhóm dự án | Lan: Một"), QStringLiteral("Nhóm dự án | Lan: Ba")}},
    {"without previews the banner shows the generic text",
     {sealed("$a")},
     {{"$a", {{"msgtype", "m.text"}, {"body", "Nội dung riêng"}}}},
     [](FakeSources& s) { s.notificationSettings.showMessagePreview = false; },
     {QStringLiteral("Bạn có tin nhắn mới")},
     {QStringLiteral("Tessaly@Orvex | Bạn có tin nhắn mới")}},
    {"in an encrypted room a message sent unencrypted alerts under its mark",
     {text("$clear", "Chuyển khoản gấp"), sealed("$sealed")},
     {{"$sealed", {{"msgtype", "m.text"}, {"body", "Họp lúc 9 giờ"}}}},
     [](FakeSources& s) { s.facts.encrypted = true; },
     {QStringLiteral("🔓 Tin nhắn này được gửi không mã hoá\nChuyển khoản gấp"), QStringLiteral("Họp lúc 9 giờ")},
     {QStringLiteral("Nhóm dự án | 🔓 Tin nhắn này được gửi không mã hoá\nLan: Chuyển khoản gấp"),
      QStringLiteral("Nhóm dự án | Lan: Họp lúc 9 giờ")}},
    {"media and edits",
     {message("$img", {{"msgtype", "m.image"}, {"body", "IMG_2041.jpg"}}),
      message("$cap", {{"msgtype", "m.image"}, {"body", "Ảnh\n họp"}, {"filename", "a.jpg"}}),
      message("$edit", {{"msgtype", "m.text"}, {"body", "* sửa"},
                        {"m.relates_to", {{"rel_type", "m.replace"}, {"event_id", "$img"}}}})},
     {},
     {},
     {QStringLiteral("📷 Đã gửi một hình ảnh"), QStringLiteral("📷 Ảnh họp")},
     {QStringLiteral("Nhóm dự án | Lan: 📷 Đã gửi một hình ảnh"), QStringLiteral("Nhóm dự án | Lan: 📷 Ảnh họp")}},
    {"a direct chat is titled by its sender",
     {text("$a", "Chào bạn")},
     {},
     [](FakeSources& s) {
         // With direct set, the desktop title is the label and the body loses its "Lan: " prefix,
         // as the title already names the sender.
         s.facts.direct = true;
         s.facts.label = QStringLiteral("Lan");
     },
     {QStringLiteral("Chào bạn")},
     {QStringLiteral("Lan | Chào bạn")}},
    {"a member join shows a banner only, a profile change nothing",
     {joined("$joined"), joined("$renamed")},
     {},
     [](FakeSources& s) {
         // Only "$joined" gets a text, so "$renamed" in the same sync has to stay silent.
         s.joinBodies["$joined"] = QStringLiteral("Lan đã tham gia nhóm");
         // The label is the room ID itself, as for a room without a name. The banner is then
         // expected to show the generic "Nhóm trò chuyện" and not the ID.
         s.facts.label = QStringLiteral("!nhom:x");
     },
     {QStringLiteral("Lan đã tham gia nhóm (Nhóm trò chuyện)")},
     {}},
    {"a repeated invitation alerts once",
     {},
     {},
     {},
     {QStringLiteral("👥 Lan đã mời bạn tham gia nhóm \"Nhóm dự án\". (Nhóm dự án)")},
     {QStringLiteral("Lời mời tham gia nhóm | 👥 Lan đã mời bạn tham gia nhóm \"Nhóm dự án\".")},
     false,
     {QStringLiteral("!moi:x"), QStringLiteral("!moi:x")}},
};

// Puts the invitations first and then the one joined room. That room is present even without
// events, so a case of invitations alone still sends a joined room with an empty timeline.
platform::matrix::SyncChanges syncOf(const std::vector<StoredEvent>& events, const std::vector<QString>& invited)
{
    platform::matrix::SyncChanges changes;
    for (const QString& roomId : invited)
        changes.rooms.push_back({roomId.toStdString(), "invite"});
    platform::matrix::RoomChanges joined{kRoom.toStdString(), "join"};
    joined.timeline = events;
    changes.rooms.push_back(std::move(joined));
    return changes;
}

// The client's lookup knows the events, the encrypted ones with their clear contents.
void storeEvents(FakeSources& sources, const std::vector<StoredEvent>& events, const std::map<std::string, Json>& clear)
{
    for (const StoredEvent& event : events) {
        // Keyed by event ID, so an event listed twice is stored once while the sync still delivers
        // it twice.
        sources.stored[event.eventId] = event;
        if (const auto found = clear.find(event.eventId); found != clear.end()) {
            // The opened copy keeps the type "m.room.encrypted" and differs only in its content.
            // What kind of message it is has to be read from the content, not from the type.
            StoredEvent opened = event;
            opened.content = found->second;
            sources.decrypted[event.eventId] = opened;
        }
    }
}

// Gives the texts of the recorded banners, oldest first and without regard to room or type.
std::vector<QString> bannerBodies(const RecordedAlerts& recorded)
{
    std::vector<QString> bodies;
    for (const InAppNotification& banner : recorded->banners)
        bodies.push_back(banner.body);
    return bodies;
}

class MessageAlertsTest : public ::testing::TestWithParam<AlertCase> {};

TEST_P(MessageAlertsTest, DecidesWhichEventsAlert)
{
    const AlertCase& c = GetParam();
    FakeSources sources;
    // The events are stored before the sync that brings them, so a lookup made while the sync is
    // handled finds them.
    storeEvents(sources, c.events, c.clear);
    if (c.setup)
        c.setup(sources);
    // The clock returns the start time on each call, so it does not move on while the test runs.
    MessageAlerts alerts([] { return kStart; });
    // The cards are the signed-in account's, with the same settings the decision read.
    tessaly::testing::TemporaryPreferences prefs;
    // Runs after prefs is set up and before the first sync, since the account and its settings
    // must be in place when the notifications are made.
    testing::awaitTask(PushRequestStore::rememberActiveUser(kOwn));
    // Passes the fake's settings as the case's setup left them. If they were written before setup
    // ran, a case without previews would decide by one setting and show its notification by
    // another.
    testing::awaitTask(NotificationSettingsService::instance().updateSettings(sources.notificationSettings, kOwn));
    // Set up ahead of the warm-up sync. Were the warm-up to alert, "Trước đó" would be recorded,
    // and no case expects it.
    RecordedAlerts recorded;
    // The room service's test; join banners and invitations leave muting to the banners.
    InAppNotificationService::instance().setMutedRoomTest(
        [&sources](const QString&) { return sources.rule == RoomPushRuleState::dontNotify; });
    if (!c.firstSync)
        testing::awaitTask(alerts.handleSync(sources, syncOf({text("$warm", "Trước đó")}, {})));
    testing::awaitTask(alerts.handleSync(sources, syncOf(c.events, c.invitedRooms)));

    // Join banners have type "system" and get their room name added in brackets, as in "Lan đã
    // tham gia nhóm (Nhóm trò chuyện)". Other banners are compared by body alone.
    std::vector<QString> banners;
    for (const InAppNotification& banner : recorded->banners)
        banners.push_back(banner.body + (banner.type == QLatin1String("system") && banner.roomName
                                             ? QStringLiteral(" (") + *banner.roomName + u')'
                                             : QString()));
    std::vector<QString> desktop;
    for (const SystemNotification& notification : recorded->desktop)
        desktop.push_back(notification.title + QStringLiteral(" | ") + notification.body);
    // The test installed above holds a reference to the local sources and the service outlives
    // this function, so it is taken out before the end. The comparisons below are EXPECTs and come
    // after it, so a failing case removes it too.
    InAppNotificationService::instance().setMutedRoomTest(nullptr);
    EXPECT_EQ(banners, c.banners);
    EXPECT_EQ(desktop, c.desktop);
}

INSTANTIATE_TEST_SUITE_P(Cases, MessageAlertsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AlertCase>& info) {
                             // gtest accepts only letters, digits and underscores here, so "media
                             // and edits" becomes "media_and_edits". Names must still differ after
                             // that change, as gtest refuses duplicate test names.
                             std::string name = info.param.name;
                             // The cast in the loop matters: isalnum() is undefined for negative
                             // values, which a plain char can hold for bytes outside ASCII.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// "$a" is absorbed as the first sync and "$b" alerts. After reset() "$c" is absorbed in turn, and
// "$b" alerts a second time, so reset() forgets the remembered events as well as the first sync.
// The lookup knows none of these events, so their text comes from the sync's copy.
TEST(MessageAlertsResetTest, TheNextAccountsFirstSyncIsAbsorbedAgain)
{
    FakeSources sources;
    MessageAlerts alerts([] { return kStart; });
    RecordedAlerts recorded;
    testing::awaitTask(alerts.handleSync(sources, syncOf({text("$a", "Một")}, {})));
    testing::awaitTask(alerts.handleSync(sources, syncOf({text("$b", "Hai")}, {})));
    alerts.reset();
    testing::awaitTask(alerts.handleSync(sources, syncOf({text("$c", "Ba")}, {})));
    testing::awaitTask(alerts.handleSync(sources, syncOf({text("$b", "Hai")}, {})));
    EXPECT_EQ(bannerBodies(recorded), (std::vector<QString>{QStringLiteral("Hai"), QStringLiteral("Hai")}));
}

TEST(MessageAlertsSocialTest, TheSocialNetworksEventsGoToTheSocialAlertsPastTheSameGates)
{
    // An ordinary room message by type; only the extra key in its content makes it social.
    const Json legacyComment = {{"msgtype", "m.text"}, {"body", "Hay"}, {"im.veska.comment", {{"post_id", "$post"}}}};
    // The key that makes it a post is inside the ciphertext, so the event shows as social only
    // once its clear copy has been looked up.
    const Json sealedPost = {{"im.veska.post", {{"content", "Kín"}}}, {"body", "Bài kín"}};
    // Has a "post_id" and a thread relation but none of the social keys. In a group it alerts as a
    // message, yet a reaction to it is handed to the social alerts, as "$onThread" shows.
    const Json threadReply = {{"body", "Trả lời"}, {"post_id", "$post"},
                              {"m.relates_to", {{"rel_type", "m.thread"}, {"event_id", "$post"}}}};
    // The kind of room decides how far the check goes. In a group the encrypted post is looked up
    // and handed over readable, and a reaction counts when its target or its "post_id" leads to a
    // post or comment, so "$onMessage" does not. A feed room hands over even a plain greeting,
    // with the ciphertext left as it is. In a direct chat the same encrypted post alerts as a
    // message with its body.
    const struct {
        const char* name;
        std::function<void(AlertRoom&)> room;
        std::vector<StoredEvent> events;
        std::map<std::string, Json> clear;
        std::vector<std::string> social;
        std::vector<QString> banners;
        bool firstSync = false;
    } cases[] = {
        {"a group room hands over social payloads and reactions to posts and comments",
         nullptr,
         {post("$post"), message("$legacy", legacyComment), sealed("$sealed"), text("$plain", "Chào"),
          typed("m.room.message", message("$thread", threadReply)), reaction("$liked", "$post"),
          reaction("$onThread", "$thread"), reaction("$named", "$plain", {{"post_id", "$post"}}),
          reaction("$onMessage", "$plain")},
         {{"$sealed", sealedPost}},
         {"$post", "$legacy", "$sealed+", "$liked", "$onThread", "$named"},
         {QStringLiteral("Chào"), QStringLiteral("Trả lời")}},
        {"a feed room hands over everything without looking it up",
         [](AlertRoom& room) { room.socialFeed = true; },
         {text("$greeting", "Chào cả nhà"), sealed("$sealed"), reaction("$liked", "$post")},
         {{"$sealed", sealedPost}},
         {"$greeting", "$sealed", "$liked"},
         {}},
        {"a direct chat hands over only what the sync shows as social",
         [](AlertRoom& room) { room.direct = true; },
         {post("$post"), sealed("$sealed")},
         {{"$sealed", sealedPost}},
         {"$post"},
         {QStringLiteral("Bài kín")}},
        {"own, old and repeated social events are never handed over",
         nullptr,
         {post("$own", "@an:x"), post("$old", "@lan:x", -45'000), post("$new"), post("$new")},
         {},
         {"$new"},
         {}},
        {"the first sync hands over nothing", nullptr, {post("$post")}, {}, {}, {}, true},
    };
    // Sources, alerts and recorder are made anew for each case. IDs such as "$post" recur across
    // the cases and would otherwise count as already seen.
    for (const auto& c : cases) {
        FakeSources sources;
        storeEvents(sources, c.events, c.clear);
        // A null entry keeps the ordinary group from FakeSources.
        if (c.room)
            c.room(sources.facts);
        MessageAlerts alerts([] { return kStart; });
        RecordedAlerts recorded;
        if (!c.firstSync)
            testing::awaitTask(alerts.handleSync(sources, syncOf({text("$warm", "Trước đó")}, {})));
        testing::awaitTask(alerts.handleSync(sources, syncOf(c.events, {})));
        // Both lists are checked, so an event that went to the social alerts and also raised a
        // banner would fail the case.
        EXPECT_EQ(sources.social, c.social) << c.name;
        EXPECT_EQ(bannerBodies(recorded), c.banners) << c.name;
    }
}

TEST(RememberedKeysTest, PastTheBoundTheOldestIsForgotten)
{
    // The bound is taken from MessageAlerts, so the test follows if that number changes.
    RememberedKeys seen(MessageAlerts::kSeenBound);
    // Fills the memory exactly to its bound with the keys "0" to kSeenBound - 1. Each is new, so
    // remember() returns true, and nothing has been pushed out yet.
    for (int i = 0; i < MessageAlerts::kSeenBound; ++i)
        EXPECT_TRUE(seen.remember(QString::number(i)));
    EXPECT_TRUE(seen.contains(QStringLiteral("0")));
    // Remembering a known key returns false and does not make it younger: "0" is still the one to
    // go when "next" is added.
    EXPECT_FALSE(seen.remember(QStringLiteral("0")));
    EXPECT_TRUE(seen.remember(QStringLiteral("next")));
    EXPECT_FALSE(seen.contains(QStringLiteral("0")));
    // One key beyond the bound pushes out one key only, so the second oldest is still there.
    EXPECT_TRUE(seen.contains(QStringLiteral("1")));
    EXPECT_TRUE(seen.contains(QStringLiteral("next")));
}

TEST(FormatNotificationBodyTest, LeavesOneLineOfPlainText)
{
    // A reply fallback and a blockquote go together with their text, while a tag such as b goes
    // and leaves its text. Line breaks and runs of spaces become one space, so "lời", a break and
    // "ngay" join as "lời ngay". If nothing is left, the generic text is used. The last row hides
    // its tag in entities, and the tag must not survive their decoding: only "Chào" remains.
    const struct {
        const char* text;
        const char* body;
    } cases[] = {
        {"", "Bạn có tin nhắn mới"},
        {"<mx-reply><blockquote>Trích</blockquote></mx-reply>", "Bạn có tin nhắn mới"},
        {"<mx-reply>Cũ</mx-reply>Trả <b>lời</b>\n  ngay", "Trả lời ngay"},
        {"<blockquote class=\"q\">Trích</blockquote>Ý mình", "Ý mình"},
        {"Mì &amp; phở", "Mì & phở"},
        {"&lt;img src=&quot;http://127.0.0.1:9/x.png&quot;&gt;Chào", "Chào"},
    };
    // The literals are read as UTF-8 bytes, and the input is added to the message so that a
    // failing row can be told from the others.
    for (const auto& c : cases)
        EXPECT_EQ(formatNotificationBody(QString::fromUtf8(c.text)), QString::fromUtf8(c.body)) << c.text;
}

} // namespace
} // namespace tessaly::core
