#include "core/rooms/starred_message.h"

namespace tessaly::core {
namespace {

QString textOf(const nlohmann::ordered_json& json, const char* key, const QString& fallback = {})
{
    const auto it = json.find(key);
    return it != json.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : fallback;
}

qint64 millisecondsOf(const nlohmann::ordered_json& json, const char* key)
{
    const auto it = json.find(key);
    return it != json.end() && it->is_number() ? static_cast<qint64>(it->get<double>()) : 0;
}

} // namespace

StarredMessage StarredMessage::fromJson(const nlohmann::ordered_json& json)
{
    return {textOf(json, "event_id"),    textOf(json, "room_id"),
            textOf(json, "room_name"),   textOf(json, "sender_id"),
            textOf(json, "sender_name"), textOf(json, "body"),
            textOf(json, "msgtype", QStringLiteral("text")), millisecondsOf(json, "origin_ts"),
            millisecondsOf(json, "starred_at")};
}

} // namespace tessaly::core
