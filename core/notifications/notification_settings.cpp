/*
 * Turns one account's notification settings into JSON and back, and picks the sound preset for a
 * room. Tables pair each flag's key with its member, so one loop reads the flags and another
 * writes them. Reading starts from the struct's defaults and replaces just what the JSON holds.
 * Room presets stay plain ids until presetForRoom resolves them.
 */
#include "core/notifications/notification_settings.h"

#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// A new flag needs a member with a default and one row in a table below; reading and writing both
// follow from that row.
struct Flag {
    const char* key;
    bool NotificationSettings::* field;
};

// In the stored order; the preset, sound file and room presets sit between.
constexpr Flag kLeadingFlags[] = {
    {"enable_direct_messages", &NotificationSettings::enableDirectMessages},
    {"enable_group_messages", &NotificationSettings::enableGroupMessages},
    {"enable_mentions", &NotificationSettings::enableMentions},
    {"enable_sound", &NotificationSettings::enableSound},
    {"enable_vibration", &NotificationSettings::enableVibration},
    {"show_message_preview", &NotificationSettings::showMessagePreview},
};
constexpr Flag kMiddleFlags[] = {
    {"enable_app_badge", &NotificationSettings::enableAppBadge},
    {"enable_chat_bubbles", &NotificationSettings::enableChatBubbles},
};
constexpr Flag kSocialFlags[] = {
    {"enable_social_comments", &NotificationSettings::enableSocialComments},
    {"enable_social_reactions", &NotificationSettings::enableSocialReactions},
    {"enable_social_mentions", &NotificationSettings::enableSocialMentions},
    {"enable_social_new_posts", &NotificationSettings::enableSocialNewPosts},
};

void readFlags(const Json& json, NotificationSettings& out, std::span<const Flag> flags)
{
    // A missing or null flag keeps the value already in out: {"enable_sound": false,
    // "enable_mentions": null} turns sound off and leaves mentions at the default, true.
    for (const Flag& flag : flags) {
        const auto it = json.find(flag.key);
        if (it == json.end() || it->is_null())
            continue;
        if (!it->is_boolean())
            throw std::invalid_argument(std::string(flag.key) + " is not a bool");
        out.*flag.field = it->get<bool>();
    }
}

void writeFlags(Json& json, const NotificationSettings& settings, std::span<const Flag> flags)
{
    for (const Flag& flag : flags)
        json[flag.key] = settings.*flag.field;
}

// Missing and null both come back as none. Any other value that is not a text throws, which makes
// fromJson fail as a whole.
std::optional<QString> optionalText(const Json& json, const char* key)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw std::invalid_argument(std::string(key) + " is not a text");
    return QString::fromStdString(it->get<std::string>());
}

// A value that is not a text keeps its JSON form: the number 5 reads as "5".
QString textForm(const Json& value)
{
    return QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump());
}

} // namespace

NotificationSettings NotificationSettings::fromJson(const Json& json)
{
    NotificationSettings out;
    if (!json.is_object())
        return out;
    readFlags(json, out, kLeadingFlags);
    out.soundPreset = notification_sound_preset::fromId(optionalText(json, "sound_preset").value_or(QString()));
    out.customSoundPath = optionalText(json, "custom_sound_path");
    out.customSoundName = optionalText(json, "custom_sound_name");
    readFlags(json, out, kMiddleFlags);
    // More lenient than the fields above: a value that is no object is ignored, and an entry that
    // is no text is kept in its JSON form instead of throwing.
    if (const auto it = json.find("room_sound_presets"); it != json.end() && it->is_object())
        for (const auto& [room, preset] : it->items())
            out.roomSoundPresets.insert(QString::fromStdString(room), textForm(preset));
    readFlags(json, out, kSocialFlags);
    return out;
}

Json NotificationSettings::toJson() const
{
    Json json = Json::object();
    // ordered_json keeps insertion order, so the sequence of these writes is the order of the
    // stored text.
    writeFlags(json, *this, kLeadingFlags);
    json["sound_preset"] = notification_sound_preset::idOf(soundPreset).toStdString();
    // An unset path or name is left out rather than written as null; optionalText reads both as
    // none.
    if (customSoundPath)
        json["custom_sound_path"] = customSoundPath->toStdString();
    if (customSoundName)
        json["custom_sound_name"] = customSoundName->toStdString();
    writeFlags(json, *this, kMiddleFlags);
    Json rooms = Json::object();
    for (auto it = roomSoundPresets.cbegin(); it != roomSoundPresets.cend(); ++it)
        rooms[it.key().toStdString()] = it.value().toStdString();
    json["room_sound_presets"] = std::move(rooms);
    writeFlags(json, *this, kSocialFlags);
    return json;
}

NotificationSoundPreset NotificationSettings::presetForRoom(const QString& roomId) const
{
    // value() gives an empty text for a room without an entry, so a missing id and an empty one
    // both fall back to the general preset.
    const QString id = roomSoundPresets.value(roomId);
    return id.isEmpty() ? soundPreset : notification_sound_preset::fromId(id);
}

} // namespace tessaly::core
