/*
 * Follows a notification payload from its JSON text to the in-app path that a tap opens. Maps are
 * read into a payload, which can be written in a short local form or a full form, and decode turns
 * text back into a payload. The resolver then picks a path from the payload's fields and a
 * callback that says whether a room is a social one.
 */
#include "core/notifications/notification_payload.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// Runs the same two steps as a tap, decode and then resolve, with a callback that gives the same
// answer for any room.
std::optional<QString> targetOf(const QString& payloadText, bool socialRoom = false)
{
    return resolveNavigationTarget(NotificationPayload::decode(payloadText),
                                   [socialRoom](const QString&) { return socialRoom; });
}

TEST(NotificationPayloadTest, ReadsTheFirstPresentKeyEvenWhenEmpty)
{
    const NotificationPayload fallback = NotificationPayload::fromMap(Json::parse(R"({"roomId": "!a:hs", "type": "m.room.encrypted"})"));
    EXPECT_EQ(fallback.roomId, QStringLiteral("!a:hs"));
    EXPECT_TRUE(fallback.isEncrypted);
    EXPECT_EQ(fallback.body, QString());
    // A key that is present wins even with an empty value, so the filled roomId is not used as a
    // fallback here.
    const NotificationPayload empty = NotificationPayload::fromMap(Json::parse(R"({"room_id": "", "roomId": "!a:hs"})"));
    EXPECT_EQ(empty.roomId, QString());
    // fromMap throws on a value of the wrong type, while decode takes the same text whole as a
    // room id and does not throw.
    EXPECT_THROW(NotificationPayload::fromMap(Json::parse(R"({"event_id": 5})")), std::invalid_argument);
    EXPECT_EQ(NotificationPayload::decode(QStringLiteral(R"({"event_id": 5})")).roomId,
              QStringLiteral(R"({"event_id": 5})")) << "an unreadable payload is a bare room id";
}

TEST(NotificationPayloadTest, EncodesTheLocalFormWithOnlyNonEmptyTargets)
{
    NotificationPayload payload;
    payload.roomId = QStringLiteral("!r:hs");
    payload.eventId = QStringLiteral("$e");
    payload.route = QString();
    payload.body = QStringLiteral("bí mật");
    payload.targetUserId = QStringLiteral("@me:hs");
    // The local form leaves out the empty route, and it leaves out the body too, so message text
    // does not end up in it.
    EXPECT_EQ(payload.encodeLocalNavigationPayload(),
              QStringLiteral(R"({"room_id":"!r:hs","event_id":"$e","target_user_id":"@me:hs"})"));
    const Json full = Json::parse(payload.encodeNavigationPayload().toStdString());
    // In the full form an unset sender is written as null, but an unset room name is dropped
    // altogether.
    EXPECT_TRUE(full.at("sender").is_null());
    EXPECT_EQ(full.at("body"), "bí mật");
    EXPECT_FALSE(full.contains("room_name"));
    EXPECT_EQ(NotificationPayload::decode(payload.encodeNavigationPayload()).targetUserId, payload.targetUserId);
}

TEST(NotificationPayloadTest, ResolvesWhereATapLeads)
{
    struct Case {
        const char* payload;
        bool socialRoom;
        std::optional<QString> target;
    };
    // A route is trimmed and wins over the room. The text "null" counts as no post id, so that
    // case falls through to the social_post: prefix of the room id. Ids are percent-encoded, so
    // the slash and question mark in !a/b?c:hs cannot split the path. In a social room the event
    // id serves as the post id, and without one the tap leads to the feed. An event id alone gives
    // no target.
    const Case cases[] = {
        {"!plain:hs", false, QStringLiteral("/chats/%21plain%3Ahs")},
        {R"({"room_id": "!a/b?c:hs"})", false, QStringLiteral("/chats/%21a%2Fb%3Fc%3Ahs")},
        {R"({"room_id": "security_sessions"})", false, QStringLiteral("/settings/devices")},
        {R"({"route": " /feed ", "room_id": "!x"})", false, QStringLiteral("/feed")},
        {R"({"social_post_id": "profile_like:@an:hs"})", false, QStringLiteral("/social-profile/%40an%3Ahs")},
        {R"({"social_post_id": "null", "room_id": "social_post:$ev"})", false, QStringLiteral("/posts/%24ev")},
        {R"({"social_post_id": "p1", "room_id": "!wall:hs", "social_comment_id": "c 2"})", false,
         QStringLiteral("/posts/p1?roomId=%21wall%3Ahs&commentId=c%202")},
        {R"({"room_id": "!wall:hs", "event_id": "$p"})", true, QStringLiteral("/posts/%24p?roomId=%21wall%3Ahs")},
        {R"({"room_id": "!wall:hs"})", true, QStringLiteral("/feed")},
        {R"({"event_id": "$lonely"})", false, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(targetOf(QString::fromUtf8(c.payload), c.socialRoom), c.target) << c.payload;
}

} // namespace
} // namespace tessaly::core
