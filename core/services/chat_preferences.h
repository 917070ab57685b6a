#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace tessaly::core {

// Fields to replace in a copy; absent ones keep the old value.
struct ChatPreferencesChange {
    std::optional<bool> sendTypingNotifications;
    std::optional<bool> showTypingNotifications;
    std::optional<bool> twelveHourTime;
    std::optional<bool> alwaysShowTimestamps;
    std::optional<bool> showReadReceipts;
    std::optional<bool> showJoinLeaves;
    std::optional<bool> showDisplaynameChanges;
    std::optional<bool> showAvatarChanges;
    std::optional<bool> showRedactions;
    std::optional<bool> enableBigEmoji;
    std::optional<bool> ctrlEnterToSend;
};

// How chats look and behave for one user.
struct ChatPreferences {
    bool sendTypingNotifications = true;
    bool showTypingNotifications = true;
    bool twelveHourTime = false;
    bool alwaysShowTimestamps = false;
    bool showReadReceipts = true;
    bool showJoinLeaves = true;
    bool showDisplaynameChanges = true;
    bool showAvatarChanges = true;
    bool showRedactions = true;
    bool enableBigEmoji = true;
    bool ctrlEnterToSend = false;

    // Entries that are absent or no boolean take their default one by one.
    static ChatPreferences fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;
    ChatPreferences copyWith(const ChatPreferencesChange& change) const;

    bool operator==(const ChatPreferences&) const = default;
};

// The hash of the stored JSON text.
size_t qHash(const ChatPreferences& preferences, size_t seed = 0);

} // namespace tessaly::core
