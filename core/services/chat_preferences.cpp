/*
 * Converts chat preferences to and from JSON, applies partial changes and hashes them, all by
 * walking one table of fields. A preference missing from that table would be neither loaded,
 * saved, changed nor hashed here.
 */
#include "core/services/chat_preferences.h"

#include <QHashFunctions>

#include <array>

namespace tessaly::core {
namespace {

// Ties a JSON key to the same preference in both structs through member pointers. A new row also
// needs the array size raised; a size larger than the rows would leave null pointers that the
// loops use.
struct Field {
    const char* key;
    bool ChatPreferences::*value;
    std::optional<bool> ChatPreferencesChange::*change;
};

// The stored document's keys in their written order.
constexpr std::array<Field, 11> kFields{{
    {"send_typing", &ChatPreferences::sendTypingNotifications, &ChatPreferencesChange::sendTypingNotifications},
    {"show_typing", &ChatPreferences::showTypingNotifications, &ChatPreferencesChange::showTypingNotifications},
    {"twelve_hour_time", &ChatPreferences::twelveHourTime, &ChatPreferencesChange::twelveHourTime},
    {"always_show_timestamps", &ChatPreferences::alwaysShowTimestamps, &ChatPreferencesChange::alwaysShowTimestamps},
    {"show_read_receipts", &ChatPreferences::showReadReceipts, &ChatPreferencesChange::showReadReceipts},
    {"show_join_leaves", &ChatPreferences::showJoinLeaves, &ChatPreferencesChange::showJoinLeaves},
    {"show_displayname_changes", &ChatPreferences::showDisplaynameChanges,
     &ChatPreferencesChange::showDisplaynameChanges},
    {"show_avatar_changes", &ChatPreferences::showAvatarChanges, &ChatPreferencesChange::showAvatarChanges},
    {"show_redactions", &ChatPreferences::showRedactions, &ChatPreferencesChange::showRedactions},
    {"big_emoji", &ChatPreferences::enableBigEmoji, &ChatPreferencesChange::enableBigEmoji},
    {"ctrl_enter_to_send", &ChatPreferences::ctrlEnterToSend, &ChatPreferencesChange::ctrlEnterToSend},
}};

} // namespace

ChatPreferences ChatPreferences::fromJson(const nlohmann::ordered_json& json)
{
    ChatPreferences preferences;
    if (!json.is_object())
        return preferences;
    for (const Field& field : kFields) {
        const auto it = json.find(field.key);
        // A missing key or a value that is not a boolean leaves the default, so older or damaged
        // documents still load.
        if (it != json.end() && it->is_boolean())
            preferences.*field.value = it->get<bool>();
    }
    return preferences;
}

nlohmann::ordered_json ChatPreferences::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const Field& field : kFields)
        json[field.key] = this->*field.value;
    return json;
}

ChatPreferences ChatPreferences::copyWith(const ChatPreferencesChange& change) const
{
    ChatPreferences copy = *this;
    // Only an unset optional keeps the current value; an explicit false replaces true.
    for (const Field& field : kFields)
        copy.*field.value = (change.*field.change).value_or(this->*field.value);
    return copy;
}

size_t qHash(const ChatPreferences& preferences, size_t seed)
{
    // Hashes the JSON text, whose key order is fixed by the table, so equal field values give
    // equal hashes for the same seed.
    return qHash(QString::fromStdString(preferences.toJson().dump()), seed);
}

} // namespace tessaly::core
