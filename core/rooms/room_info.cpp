/*
 * Turns one room's stored state, account data, summary and newest events into a flat RoomInfo
 * value. buildRoomInfo copies the plain fields first, then the fill helpers add the preview, tags
 * and direct peer to the same record, some of them reading what earlier steps wrote. The title is
 * resolved near the end because it is chosen from fields already in the record. State and account
 * data arrive as free-form JSON, so lookups check types and fall back to none, zero or false.
 */
#include "core/rooms/room_info.h"

#include "core/rooms/room_title_resolver.h"
#include "core/utils/display_name_sanitizer.h"
#include "platform/matrix/room.h"

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using platform::matrix::Room;
using platform::matrix::StoredEvent;

// How far back the preview looks among the stored events.
constexpr int kPreviewWindow = 20;
const QString kUndecryptable = QStringLiteral("🔒 Tin nhắn chưa thể giải mã");

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

// Gives none for a missing key, for a non-string value and also for content that is no object,
// since find then returns end().
std::optional<QString> stringIn(const Json& content, const char* key)
{
    const auto it = content.find(key);
    if (it == content.end() || !it->is_string())
        return std::nullopt;
    return text(it->get<std::string>());
}

QDateTime timeOf(long long milliseconds)
{
    return QDateTime::fromMSecsSinceEpoch(milliseconds);
}

// m.direct maps user ids to arrays of room ids, so the search runs backwards: with {"@an:x":
// ["!r1:x"]}, room "!r1:x" gives "@an:x". ordered_json keeps the document's order, so a room
// listed under two users belongs to the first.
std::optional<QString> directPeerOf(const Json& direct, const std::string& roomId)
{
    if (!direct.is_object())
        return std::nullopt;
    for (const auto& [userId, rooms] : direct.items()) {
        if (!rooms.is_array())
            continue;
        for (const Json& listed : rooms)
            if (listed.is_string() && listed.get<std::string>() == roomId)
                return text(userId);
    }
    return std::nullopt;
}

// A room rule or an override named after the room whose actions do not notify.
bool mutedBy(const Json& pushRules, const std::string& roomId)
{
    if (!pushRules.is_object() || !pushRules.contains("global") || !pushRules["global"].is_object())
        return false;
    const Json& global = pushRules["global"];
    for (const char* kind : {"override", "room"}) {
        if (!global.contains(kind) || !global[kind].is_array())
            continue;
        for (const Json& rule : global[kind]) {
            if (!rule.is_object() || rule.value("rule_id", Json()) != roomId || rule.value("enabled", Json(true)) == false)
                continue;
            // The first enabled match decides, overrides before room rules, so a notifying
            // override hides a room rule behind it. A missing or empty action list means muted;
            // ["notify"] gives false.
            const Json actions = rule.value("actions", Json::array());
            return !actions.is_array() || std::find(actions.begin(), actions.end(), Json("notify")) == actions.end();
        }
    }
    return false;
}

// An integer entry for the user wins, then users_default, then 0. With users {"@an:x": 50} and
// users_default 10, "@an:x" gets 50 and others 10; an entry stored as the string "50" is passed
// over and gives 10 too.
int powerLevelOf(const Room& room, const QString& userId)
{
    const auto levels = room.state("m.room.power_levels");
    if (!levels || userId.isEmpty())
        return 0;
    const Json& content = levels->content;
    if (const auto users = content.find("users"); users != content.end() && users->is_object()) {
        const auto own = users->find(userId.toStdString());
        if (own != users->end() && own->is_number_integer())
            return own->get<int>();
    }
    const auto fallback = content.find("users_default");
    return fallback != content.end() && fallback->is_number_integer() ? fallback->get<int>() : 0;
}

QString memberName(const Room& room, const QString& userId)
{
    const QString shown = text(room.memberDisplayName(userId.toStdString())).trimmed();
    return DisplayNameSanitizer::isRawOrInvalid(shown) ? DisplayNameSanitizer::cleanMatrixId(userId) : shown;
}

bool isDeparture(const StoredEvent& event)
{
    const std::string membership = event.content.value("membership", std::string());
    return event.type == "m.room.member" && (membership == "leave" || membership == "ban");
}

// Walks from the newest event back, so the first hit for a field wins. With a message at 1000, a
// join at 2000 and a leave at 3000, the activity time is 2000 and the message time 1000:
// departures do not count as activity. A window of departures alone leaves both unset.
void fillPreview(RoomInfo& info, const Room& room, const std::vector<StoredEvent>& newestLast, const QString& own)
{
    for (auto it = newestLast.rbegin(); it != newestLast.rend(); ++it) {
        if (!info.lastActivityTime && !isDeparture(*it))
            info.lastActivityTime = timeOf(it->originServerTs);
        const auto body = stringIn(it->content, "body");
        const bool message = it->type == "m.room.message" && body;
        // A message without a string body is skipped in favour of an older one, while an event
        // still stored as m.room.encrypted takes the slot with the placeholder text.
        if (info.lastMessage || !(message || it->type == "m.room.encrypted"))
            continue;
        info.lastMessage = message ? *body : kUndecryptable;
        info.lastMessageTime = timeOf(it->originServerTs);
        info.lastMessageStatus = MessageStatus::synced;
        const QString sender = text(it->sender);
        info.lastMessageSenderId = sender;
        info.lastMessageIsMine = sender == own;
        info.lastMessageSenderName = info.lastMessageIsMine ? QStringLiteral("Bạn") : memberName(room, sender);
    }
    if (!info.lastActivityTime)
        info.lastActivityTime = info.lastMessageTime;
}

void fillTags(RoomInfo& info, const Room& room)
{
    const auto marked = room.accountData("m.marked_unread");
    // Reads unreadCount, so the counts must be in the record before this runs; the user's mark
    // makes a room unread even at count 0.
    info.isUnread = info.unreadCount > 0 || (marked && marked->value("unread", Json(false)) == true);
    const auto tags = room.accountData("m.tag");
    if (!tags || !tags->contains("tags") || !(*tags)["tags"].is_object() || !(*tags)["tags"].contains("m.favourite"))
        return;
    info.isFavourite = true;
    // The tag's presence alone makes the room a favourite; without a numeric order only
    // favouriteOrder stays unset.
    const Json& favourite = (*tags)["tags"]["m.favourite"];
    if (favourite.is_object() && favourite.contains("order") && favourite["order"].is_number())
        info.favouriteOrder = favourite["order"].get<double>();
}

void fillDirectPeer(RoomInfo& info, const Room& room, const RoomInfoInputs& inputs)
{
    info.directPeerUserId = directPeerOf(inputs.direct, room.id());
    info.isDirectChat = info.directPeerUserId.has_value();
    if (!info.isDirectChat)
        return;
    // Without a member event for the peer the room still counts as direct, with only the peer's id
    // known.
    const auto peer = room.state("m.room.member", info.directPeerUserId->toStdString());
    if (!peer)
        return;
    if (const auto name = stringIn(peer->content, "displayname"); name && !name->trimmed().isEmpty())
        info.directPeerDisplayName = name->trimmed();
    // The room's own avatar goes first, so avatarUrl must have been filled from m.room.avatar
    // before this point.
    if (!info.avatarUrl) {
        if (const auto avatar = stringIn(peer->content, "avatar_url"))
            info.avatarUrl = inputs.mediaUrl(*avatar);
    }
    const std::string membership = peer->content.value("membership", std::string());
    if (membership == "leave" || membership == "ban")
        info.peerAvailability = PeerAvailabilityStatus::unavailable;
}

} // namespace

// inputs.mediaUrl must hold a callable: an empty std::function throws as soon as an avatar has to
// be converted.
RoomInfo buildRoomInfo(const Room& room, const RoomInfoInputs& inputs)
{
    RoomInfo info;
    info.roomId = text(room.id());
    info.membership = text(room.membership());
    info.topic = text(room.topic());
    info.explicitRoomName = text(room.name()).trimmed();
    info.canonicalAlias = text(room.canonicalAlias());
    if (const auto avatar = room.state("m.room.avatar"))
        if (const auto url = stringIn(avatar->content, "url"))
            info.avatarUrl = inputs.mediaUrl(*url);
    // A later event naming no algorithm does not turn a room's encryption off.
    info.isEncrypted = room.state("m.room.encryption").has_value();
    if (const auto create = room.state("m.room.create"))
        info.isSpace = stringIn(create->content, "type") == QStringLiteral("m.space");

    const auto unread = room.unreadNotifications();
    info.unreadCount = static_cast<int>(unread.notificationCount);
    info.highlightCount = static_cast<int>(unread.highlightCount);
    const auto summary = room.summary();
    // An unknown joined count stays none, so that it can be told from zero, while an unknown
    // invited count becomes 0.
    if (summary.joinedMemberCount)
        info.joinedMemberCount = static_cast<int>(*summary.joinedMemberCount);
    info.invitedMemberCount = static_cast<int>(summary.invitedMemberCount.value_or(0));
    for (const std::string& hero : summary.heroes.value_or(std::vector<std::string>()))
        info.heroes << memberName(room, text(hero));

    // The events must come oldest first: back() is taken as the newest here and fillPreview walks
    // in reverse.
    const std::vector<StoredEvent> latest = room.latestEvents(kPreviewWindow);
    if (!latest.empty()) {
        info.lastEventId = text(latest.back().eventId);
        info.lastEventTime = timeOf(latest.back().originServerTs);
    }
    fillPreview(info, room, latest, inputs.ownUserId);
    fillTags(info, room);
    fillDirectPeer(info, room, inputs);
    // Needs the membership, explicit name, alias, heroes and direct peer fields, so it has to
    // follow fillDirectPeer; any earlier, a direct room would be titled like a group.
    info.name = RoomTitleResolver::resolve(info).title;
    info.ownPowerLevel = powerLevelOf(room, inputs.ownUserId);
    info.isMuted = mutedBy(inputs.pushRules, room.id());
    return info;
}

} // namespace tessaly::core
