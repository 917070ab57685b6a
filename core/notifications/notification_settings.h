#pragma once

#include "core/notifications/notification_sound_preset.h"

#include <QMap>
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace tessaly::core {

// One account's notification settings; stored as the JSON of toJson().
struct NotificationSettings {
    bool enableDirectMessages = true;
    bool enableGroupMessages = true;
    bool enableMentions = true;
    bool enableSound = true;
    bool enableVibration = true;
    bool showMessagePreview = true;
    NotificationSoundPreset soundPreset = NotificationSoundPreset::systemDefault;
    std::optional<QString> customSoundPath;
    std::optional<QString> customSoundName;
    bool enableAppBadge = true;
    // Chat heads for in-app notifications.
    bool enableChatBubbles = false;
    // Room id -> preset id.
    QMap<QString, QString> roomSoundPresets;
    bool enableSocialComments = true;
    bool enableSocialReactions = true;
    bool enableSocialMentions = true;
    bool enableSocialNewPosts = true;

    // Throws std::invalid_argument when a flag is neither a bool nor null.
    static NotificationSettings fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;
    NotificationSoundPreset presetForRoom(const QString& roomId) const;

    bool operator==(const NotificationSettings&) const = default;
};

} // namespace tessaly::core
