#pragma once

#include <QString>

namespace tessaly::core {

enum class NotificationSoundPreset { systemDefault, veskaChime, subtlePop, waterDrop, enterpriseTone, customFile };

namespace notification_sound_preset {

QString idOf(NotificationSoundPreset preset);
QString displayNameOf(NotificationSoundPreset preset);
// The line under the name in the sound picker.
QString descriptionOf(NotificationSoundPreset preset);
// systemDefault for an absent or unknown id.
NotificationSoundPreset fromId(const QString& id);

} // namespace notification_sound_preset
} // namespace tessaly::core
