#pragma once

#include "core/notifications/notification_sound_preset.h"

#include <QString>
#include <optional>

namespace tessaly::core {

// The alert channel a card goes out on, from the user's sound settings.
struct NotificationAlertChannel {
    QString channelId;
    QString channelName;
    bool playSound = false;
    bool enableVibration = false;
    // Absent: the system sound.
    std::optional<QString> soundResource;

    static NotificationAlertChannel forSettings(bool soundOn, bool vibrationOn,
                                                NotificationSoundPreset preset = NotificationSoundPreset::systemDefault);
    static NotificationAlertChannel silent() { return forSettings(false, false); }
    static NotificationAlertChannel fcmDefault() { return forSettings(true, true); }

    bool operator==(const NotificationAlertChannel&) const = default;
};

} // namespace tessaly::core
