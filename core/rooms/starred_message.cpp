/*
 * Turns starred messages into account data JSON and back. Writing goes through toJson for each
 * entry of the list, reading through fromJson, and both use the same keys, so a key changed in one
 * must change in the other. Neither shortens the body: storedBody does that and has to be called
 * before a message is written.
 */
#include "core/rooms/starred_message.h"

#include "core/utils/json_fields.h"

namespace tessaly::core {
namespace {

qint64 millisecondsOf(const nlohmann::ordered_json& json, const char* key)
{
    // An absent key and a value that wholeNumberWithin rejects both come out as 0.
    const auto it = json.find(key);
    return it != json.end() ? json_fields::wholeNumberWithin(*it, 0, json_fields::kMaxEpochMs).value_or(0) : 0;
}

} // namespace

QString messageTypeName(MessageType type)
{
    // Indexed by the numeric value of MessageType, so the order here must follow the enum; a value
    // past the end gives "unknown".
    static const char* const names[] = {"text",   "image",     "video", "audio", "file",
                                        "location", "sticker", "notice", "emote", "encrypted",
                                        "redacted", "poll",    "task",  "unknown", "call"};
    const auto index = static_cast<std::size_t>(type);
    return index < std::size(names) ? QString::fromLatin1(names[index]) : QStringLiteral("unknown");
}

QString StarredMessage::storedBody(const QString& body)
{
    // Sizes count UTF-16 units: 500 stay as they are, 501 become the first 500 plus "…". Cutting
    // such a result again gives the same text.
    return body.size() > kMaxBody ? body.left(kMaxBody) + QStringLiteral("…") : body;
}

nlohmann::ordered_json StarredMessage::toJson() const
{
    return {{"event_id", eventId.toStdString()},       {"room_id", roomId.toStdString()},
            {"room_name", roomName.toStdString()},     {"sender_id", senderId.toStdString()},
            {"sender_name", senderName.toStdString()}, {"body", body.toStdString()},
            {"msgtype", msgtype.toStdString()},        {"origin_ts", originTs},
            {"starred_at", starredAt}};
}

nlohmann::ordered_json starredMessagesContent(const std::vector<StarredMessage>& messages)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // Nothing is sorted here, so the caller's order decides what is dropped: of 205 messages,
    // indexes 0 to 199 are written.
    for (std::size_t i = 0; i < messages.size() && i < StarredMessage::kMaxKept; ++i)
        list.push_back(messages[i].toJson());
    return {{"messages", list}};
}

StarredMessage StarredMessage::fromJson(const nlohmann::ordered_json& json)
{
    // The values are matched to the struct's fields by position, so they must keep the order in
    // which the fields are declared.
    return {json_fields::textOf(json, "event_id"),    json_fields::textOf(json, "room_id"),
            json_fields::textOf(json, "room_name"),   json_fields::textOf(json, "sender_id"),
            json_fields::textOf(json, "sender_name"), json_fields::textOf(json, "body"),
            json_fields::stringMember(json, "msgtype").value_or(QStringLiteral("text")),
            millisecondsOf(json, "origin_ts"),
            millisecondsOf(json, "starred_at")};
}

} // namespace tessaly::core
