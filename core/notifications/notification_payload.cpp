/*
 * Reads a notification's JSON into optional fields, writes it back, and works out the route a tap
 * opens. One table ties each field to its key spellings, and both fromMap and toMap walk it, which
 * keeps the two in step. decode wraps fromMap for text input and falls back to a bare room id
 * where parsing fails. resolveNavigationTarget tries its sources in a fixed order: the explicit
 * route, then the social post, then the room id.
 */
#include "core/notifications/notification_payload.h"

#include "core/utils/room_route_path.h"

#include <QUrl>
#include <stdexcept>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using Field = std::optional<QString> NotificationPayload::*;

// The keys in read are tried in order and the first one present in the map decides; written is the
// one spelling toMap uses.
struct FieldKeys {
    Field field;
    const char* written;
    std::initializer_list<const char*> read;
};

// Row order matters: the first kAlwaysWritten rows, room_id to body, are written by toMap even
// when absent, so a row inserted among them shifts that set.
const FieldKeys kFields[] = {
    {&NotificationPayload::roomId, "room_id", {"room_id", "roomId", "room"}},
    {&NotificationPayload::eventId, "event_id", {"event_id", "eventId", "event"}},
    {&NotificationPayload::sender, "sender", {"sender", "sender_id", "senderId"}},
    {&NotificationPayload::senderDisplayName, "sender_display_name", {"sender_display_name", "senderName", "sender_name"}},
    {&NotificationPayload::body, "body", {"content", "body", "message"}},
    {&NotificationPayload::roomName, "room_name", {"room_name", "roomName", "name"}},
    {&NotificationPayload::route, "route", {"route", "path"}},
    {&NotificationPayload::targetUserId,
     "target_user_id",
     {"target_user_id", "targetUserId", "user_id", "userId", "recipient", "recipient_id", "account_id"}},
    {&NotificationPayload::socialPostId, "social_post_id", {"social_post_id", "socialPostId"}},
    {&NotificationPayload::socialCommentId, "social_comment_id", {"social_comment_id", "socialCommentId"}},
    {&NotificationPayload::socialKind, "social_kind", {"social_kind", "socialKind"}},
};
// The fields toMap always writes, null when absent.
constexpr int kAlwaysWritten = 5;

const char* const kLocalKeys[] = {"room_id", "event_id", "route", "target_user_id",
                                  "social_post_id", "social_comment_id", "social_kind"};

QString trimmed(const std::optional<QString>& text) { return text.value_or(QString()).trimmed(); }

QString queryValue(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

} // namespace

QString encodeRouteSegment(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

bool NotificationPayload::isSocial() const
{
    const QString routeText = route.value_or(QString());
    return !socialKind.value_or(QString()).isEmpty() || !socialPostId.value_or(QString()).isEmpty()
           || routeText.startsWith(QLatin1String("/posts/")) || routeText.startsWith(QLatin1String("/social-profile/"))
           || routeText == QLatin1String("/feed") || roomId.value_or(QString()).startsWith(QLatin1String("social_post:"));
}

Json NotificationPayload::toMap() const
{
    Json map = Json::object();
    int index = 0;
    for (const FieldKeys& keys : kFields) {
        const std::optional<QString>& value = this->*keys.field;
        if (value)
            map[keys.written] = value->toStdString();
        else if (index < kAlwaysWritten)
            map[keys.written] = nullptr;
        // Counts written and skipped rows alike, because kAlwaysWritten is a position in kFields.
        ++index;
    }
    map["is_encrypted"] = isEncrypted;
    // Extras go in last, so on a shared key their value replaces the field's. After fromMap they
    // hold the whole source map, which brings back unknown keys and alternative spellings.
    for (const auto& [key, value] : extras.items())
        map[key] = value;
    return map;
}

QString NotificationPayload::encodeNavigationPayload() const { return QString::fromStdString(toMap().dump()); }

QString NotificationPayload::encodeLocalNavigationPayload() const
{
    const Json map = toMap();
    Json local = Json::object();
    // Filters the result of toMap, so nulls and empty texts drop out: room_id "!r", event_id null
    // and route "" leave just {"room_id":"!r"}.
    for (const char* key : kLocalKeys)
        if (const auto it = map.find(key); it != map.end() && it->is_string() && !it->get<std::string>().empty())
            local[key] = *it;
    return QString::fromStdString(local.dump());
}

NotificationPayload NotificationPayload::fromMap(const Json& map)
{
    NotificationPayload payload;
    for (const FieldKeys& keys : kFields) {
        for (const char* key : keys.read) {
            const auto it = map.find(key);
            if (it == map.end())
                continue;
            // A null ends the search: with room_id null and roomId "!r", the field stays unset and
            // the later spelling is not tried.
            if (it->is_null())
                break;
            if (!it->is_string())
                throw std::invalid_argument(std::string(key) + " is not a text");
            payload.*keys.field = QString::fromStdString(it->get<std::string>());
            break;
        }
    }
    if (!payload.body)
        payload.body = QString();
    const auto type = map.find("type");
    payload.isEncrypted = type != map.end() && type->is_string() && type->get<std::string>() == "m.room.encrypted";
    payload.extras = map;
    return payload;
}

NotificationPayload NotificationPayload::decode(const QString& text)
{
    // With exceptions turned off, broken JSON gives a discarded value, which is no object and so
    // ends as a bare room id. Valid JSON of another kind goes the same way: the text 5 becomes
    // room id "5".
    const Json json = Json::parse(text.toStdString(), nullptr, false);
    if (json.is_object()) {
        try {
            // A wrongly typed field throws here; then the whole text becomes the room id and the
            // fields already read are lost.
            return fromMap(json);
        } catch (const std::exception&) {
        }
    }
    NotificationPayload bare;
    bare.roomId = text;
    return bare;
}

std::optional<QString> resolveNavigationTarget(const NotificationPayload& payload,
                                               const std::function<bool(const QString&)>& isSocialRoom)
{
    if (const QString route = trimmed(payload.route); !route.isEmpty())
        return route;
    const QString roomId = trimmed(payload.roomId);
    const QString eventId = trimmed(payload.eventId);
    const QString postId = trimmed(payload.socialPostId);
    if (!postId.isEmpty() && postId != QLatin1String("null")) {
        if (postId.startsWith(QLatin1String("profile_like:"))) {
            // The prefix is 13 characters long: "profile_like:@u:h" leaves "@u:h" and gives
            // "/social-profile/%40u%3Ah".
            const QString userId = postId.mid(13).trimmed();
            return userId.isEmpty() ? QStringLiteral("/feed") : QStringLiteral("/social-profile/") + encodeRouteSegment(userId);
        }
        QStringList query;
        // A room id with the social_post: prefix names a post, not a room, so it is not passed on
        // as roomId.
        if (!roomId.isEmpty() && !roomId.startsWith(QLatin1String("social_post:")))
            query << QStringLiteral("roomId=") + queryValue(roomId);
        if (const QString commentId = trimmed(payload.socialCommentId); !commentId.isEmpty())
            query << QStringLiteral("commentId=") + queryValue(commentId);
        // Post "p1" with room "!r:h" and comment "c1" gives
        // "/posts/p1?roomId=%21r%3Ah&commentId=c1".
        QString target = QStringLiteral("/posts/") + encodeRouteSegment(postId);
        if (!query.isEmpty())
            target += u'?' + query.join(u'&');
        return target;
    }
    if (roomId.isEmpty())
        return std::nullopt;
    // decode puts plain text into roomId, so a bare path such as "/feed" arrives here and is
    // returned as it stands.
    if (roomId.startsWith(u'/'))
        return roomId;
    if (roomId == QLatin1String("security_sessions"))
        return QStringLiteral("/settings/devices");
    if (roomId.startsWith(QLatin1String("social_post:"))) {
        const QString rest = roomId.mid(12).trimmed();
        return rest.isEmpty() || rest == QLatin1String("null") ? QStringLiteral("/feed")
                                                               : QStringLiteral("/posts/") + encodeRouteSegment(rest);
    }
    // The room id came from outside: encoded, it stays one path segment.
    if (!isSocialRoom || !isSocialRoom(roomId))
        return roomRoutePath(roomId);
    // Reached for social rooms only: an event id starting with $ takes the place of the post id,
    // and without one the feed opens.
    if (eventId.startsWith(u'$'))
        return QStringLiteral("/posts/") + encodeRouteSegment(eventId) + QStringLiteral("?roomId=") + queryValue(roomId);
    return QStringLiteral("/feed");
}

} // namespace tessaly::core
