/*
 * Converts a message reminder to JSON and back, with times written as ISO text with milliseconds.
 * Reading goes through two helpers: a missing or null text becomes empty, and a time is first read
 * as text and then parsed.
 */
#include "core/notifications/personal_message_reminder.h"

#include <stdexcept>

namespace tessaly::core {
namespace {

QString text(const nlohmann::ordered_json& json, const char* key)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return {};
    if (!it->is_string())
        throw std::invalid_argument(std::string("reminder field is no text: ") + key);
    return QString::fromStdString(it->get<std::string>());
}

QDateTime time(const nlohmann::ordered_json& json, const char* key)
{
    // A time of the wrong JSON type still throws, since text runs first; only missing or
    // unparsable text turns into the current time.
    const QDateTime parsed = QDateTime::fromString(text(json, key), Qt::ISODateWithMs);
    return parsed.isValid() ? parsed : QDateTime::currentDateTime();
}

} // namespace

nlohmann::ordered_json PersonalMessageReminder::toJson() const
{
    return {{"id", id.toStdString()},
            {"roomId", roomId.toStdString()},
            {"eventId", eventId.toStdString()},
            {"senderName", senderName.toStdString()},
            {"snippet", snippet.toStdString()},
            {"remindAt", remindAt.toString(Qt::ISODateWithMs).toStdString()},
            {"createdAt", createdAt.toString(Qt::ISODateWithMs).toStdString()}};
}

PersonalMessageReminder PersonalMessageReminder::fromJson(const nlohmann::ordered_json& json)
{
    // Without this check an array or a number would pass as a reminder with empty texts, because
    // find matches nothing in a non-object.
    if (!json.is_object())
        throw std::invalid_argument("reminder is no object");
    // Positional: the order must follow the member declarations.
    return {text(json, "id"),         text(json, "roomId"),  text(json, "eventId"), text(json, "senderName"),
            text(json, "snippet"),    time(json, "remindAt"), time(json, "createdAt")};
}

} // namespace tessaly::core
