/*
 * Converts timeline messages to JSON maps and back, so that a room's rows can be restored from a
 * snapshot. buildRoomSnapshot filters messages and writes each through snapshotOf;
 * restoreMessagesFromSnapshot checks each map with isRestorable before messageOf reads it, then
 * sorts the result. The two directions share key names, the numeric message type and the notice
 * kind names, so a change to one side needs the same change on the other. Reading is lenient about
 * optional fields but strict about event id, timestamp and status.
 */
#include "core/rooms/timeline/room_message_snapshot.h"

#include "core/rooms/room_event_texts.h"
#include "core/rooms/timeline/timeline_visibility.h"
#include "core/security/local_decrypted_message_store.h"
#include "core/utils/json_fields.h"

#include <QRegularExpression>
#include <array>

namespace tessaly::core {
namespace {

// Indexed by the position of SystemNoticeKind, so both lists must keep the same order and length.
// Only the names are stored.
constexpr std::array kNoticeKinds = {"other", "joinLeave", "displayNameChange", "avatarChange", "identityChange"};
// Upper bound for stored types, now 14. It has to follow the last enumerator: a type appended
// after call would otherwise be restored as text.
constexpr int kLastMessageType = static_cast<int>(MessageType::call);

ModelJson textOrNull(const std::optional<QString>& text)
{
    return text ? ModelJson(text->toStdString()) : ModelJson(nullptr);
}

QString textOr(const ModelJson& map, const char* key, const QString& fallback)
{
    return json_fields::stringMember(map, key).value_or(fallback);
}

bool isTrue(const ModelJson& map, const char* key)
{
    // Only a JSON true counts; a missing key, null, 1 or "true" reads as false.
    const auto value = map.find(key);
    return value != map.end() && value->is_boolean() && value->get<bool>();
}

std::optional<qint64> integerOf(const ModelJson& map, const char* key)
{
    const auto value = map.find(key);
    if (value == map.end() || !value->is_number())
        return std::nullopt;
    // Going through double accepts 3 and 3.0 alike and cuts a fraction, so 2.9 gives 2.
    return static_cast<qint64>(value->get<double>());
}

QString eventIdOf(const ModelJson& map)
{
    return textOr(map, "eventId", textOr(map, "id", QString()));
}

bool isRestorable(const ModelJson& map)
{
    // Requires the "$" that starts a server event id, so rows with ids made locally, such as
    // "identity:...", are not restored.
    static const QRegularExpression serverEventId(QStringLiteral("^\\$[^\\s]+$"));
    if (!map.is_object() || !serverEventId.match(eventIdOf(map)).hasMatch())
        return false;
    // messageOf reads the timestamp without a check of its own and relies on this one.
    if (const auto time = map.find("timestamp"); time == map.end() || !time->is_number_integer())
        return false;
    // snapshotOf writes no status, so a missing one passes. If present, it must be "synced" or its
    // enum position, 2.
    const auto status = map.find("status");
    return status == map.end() || (status->is_string() && status->get<std::string>() == "synced") ||
           (status->is_number_integer() && status->get<int>() == static_cast<int>(MessageStatus::synced));
}

ModelJson snapshotOf(const TimelineMessage& message)
{
    ModelJson map;
    map["id"] = message.id.toStdString();
    map["eventId"] = message.eventId.toStdString();
    map["senderId"] = message.senderId.toStdString();
    map["senderName"] = message.senderName.toStdString();
    map["senderAvatar"] = textOrNull(message.senderAvatar);
    map["body"] = message.body.toStdString();
    map["type"] = static_cast<int>(message.type);
    map["timestamp"] = message.timestamp.toMSecsSinceEpoch();
    map["isMe"] = message.isMe;
    map["isEncrypted"] = message.isEncrypted;
    // Of the authenticity values only this one is kept; the others come back as the default of a
    // new message.
    map["notEncrypted"] = message.authenticity == MessageAuthenticity::notEncrypted;
    map["isRedacted"] = message.isRedacted;
    map["replyToEventId"] = textOrNull(message.replyToEventId);
    map["threadRootId"] = textOrNull(message.threadRootId);
    map["threadReplyCount"] = message.threadReplyCount;
    map["threadLatestReply"] = textOrNull(message.threadLatestReply);
    map["threadLatestReplyAt"] =
        message.threadLatestReplyAt ? ModelJson(message.threadLatestReplyAt->toMSecsSinceEpoch()) : ModelJson(nullptr);
    map["threadLatestReplyIsMine"] = message.threadLatestReplyIsMine;
    map["isSystemNotice"] = message.isSystemNotice;
    map["systemNoticeKind"] = kNoticeKinds[static_cast<std::size_t>(message.systemNoticeKind)];
    map["mediaUrl"] = textOrNull(message.mediaUrl);
    map["thumbnailUrl"] = textOrNull(message.thumbnailUrl);
    return map;
}

TimelineMessage messageOf(const ModelJson& map, const QString& ownUserId)
{
    TimelineMessage message;
    message.id = textOr(map, "id", textOr(map, "eventId", QString()));
    message.eventId = eventIdOf(map);
    message.senderId = textOr(map, "senderId", QString());
    message.senderName = textOr(map, "senderName", QStringLiteral("Thành viên"));
    message.senderAvatar = json_fields::stringMember(map, "senderAvatar");
    message.body = textOr(map, "body", QString());
    const qint64 type = integerOf(map, "type").value_or(0);
    // A number outside 0 to 14 becomes text instead of an invalid enum value.
    message.type = type < 0 || type > kLastMessageType ? MessageType::text : static_cast<MessageType>(type);
    message.timestamp = QDateTime::fromMSecsSinceEpoch(map["timestamp"].get<qint64>());
    // The sender is compared too, so own messages are recognised even where the flag is missing or
    // false.
    message.isMe = isTrue(map, "isMe") || (!message.senderId.isEmpty() && message.senderId == ownUserId);
    message.isEncrypted = isTrue(map, "isEncrypted");
    if (isTrue(map, "notEncrypted"))
        message.authenticity = MessageAuthenticity::notEncrypted;
    message.isRedacted = isTrue(map, "isRedacted");
    message.threadLatestReplyIsMine = isTrue(map, "threadLatestReplyIsMine");
    message.isSystemNotice = isTrue(map, "isSystemNotice");
    message.replyToEventId = json_fields::stringMember(map, "replyToEventId");
    message.threadRootId = json_fields::stringMember(map, "threadRootId");
    message.threadLatestReply = json_fields::stringMember(map, "threadLatestReply");
    message.mediaUrl = json_fields::stringMember(map, "mediaUrl");
    message.thumbnailUrl = json_fields::stringMember(map, "thumbnailUrl");
    message.threadReplyCount = static_cast<int>(integerOf(map, "threadReplyCount").value_or(0));
    // Null, zero and negative times all leave the field unset, so no reply is dated to 1970.
    if (const auto at = integerOf(map, "threadLatestReplyAt"); at && *at >= 1)
        message.threadLatestReplyAt = QDateTime::fromMSecsSinceEpoch(*at);
    const std::string kind = textOr(map, "systemNoticeKind", QString()).toStdString();
    // A name that matches none leaves the kind at its default.
    for (std::size_t i = 0; i < kNoticeKinds.size(); ++i)
        if (kind == kNoticeKinds[i])
            message.systemNoticeKind = static_cast<SystemNoticeKind>(i);
    message.status = MessageStatus::synced;
    return message;
}

} // namespace

std::vector<ModelJson> buildRoomSnapshot(const std::vector<TimelineMessage>& messages)
{
    std::vector<ModelJson> maps;
    for (const auto& message : messages) {
        // The limit counts messages kept, not messages looked at. Filling starts at the front, so
        // the caller's order decides which ones make it in.
        if (qsizetype(maps.size()) == LocalDecryptedMessageStore::maxSnapshotMessages)
            break;
        // Local echoes and failed sends are left out, as are calls and texts that are still
        // undecrypted placeholders, which a restore would otherwise show as the message.
        if (message.status == MessageStatus::synced && !message.callHistory && message.type != MessageType::call &&
            !isUndecryptedText(message.body))
            maps.push_back(snapshotOf(message));
    }
    return maps;
}

std::vector<TimelineMessage> restoreMessagesFromSnapshot(const std::vector<ModelJson>& maps, const QString& ownUserId)
{
    std::vector<TimelineMessage> messages;
    for (const auto& map : maps)
        if (isRestorable(map))
            messages.push_back(messageOf(map, ownUserId));
    return sortTimelineNewestFirst(std::move(messages));
}

} // namespace tessaly::core
