#include "core/notifications/notification_alert_channel.h"

namespace tessaly::core {
namespace {

std::optional<QString> resourceOf(NotificationSoundPreset preset)
{
    switch (preset) {
    case NotificationSoundPreset::veskaChime:
        return QStringLiteral("veska_chime");
    case NotificationSoundPreset::subtlePop:
        return QStringLiteral("veska_subtle_pop");
    case NotificationSoundPreset::waterDrop:
        return QStringLiteral("veska_water_drop");
    case NotificationSoundPreset::enterpriseTone:
        return QStringLiteral("veska_enterprise_tone");
    case NotificationSoundPreset::systemDefault:
    case NotificationSoundPreset::customFile:
        break;
    }
    return std::nullopt;
}

} // namespace

NotificationAlertChannel NotificationAlertChannel::forSettings(bool soundOn, bool vibrationOn,
                                                               NotificationSoundPreset preset)
{
    const QString vibration = vibrationOn ? QStringLiteral("vib") : QStringLiteral("novib");
    const QString noVibration = vibrationOn ? QString() : QStringLiteral(" – không rung");
    NotificationAlertChannel channel{.playSound = soundOn, .enableVibration = vibrationOn};
    if (!soundOn) {
        channel.channelId = QStringLiteral("veska_msg_v3_nosound_") + vibration;
        channel.channelName = vibrationOn ? QStringLiteral("Tin nhắn – chỉ rung") : QStringLiteral("Tin nhắn – im lặng");
        return channel;
    }
    channel.soundResource = resourceOf(preset);
    const bool ownSound = channel.soundResource.has_value();
    channel.channelId = QStringLiteral("veska_msg_v3_")
                        + (ownSound ? notification_sound_preset::idOf(preset) : QStringLiteral("system_default"))
                        + u'_' + vibration;
    channel.channelName = QStringLiteral("Tin nhắn – ")
                          + (ownSound ? notification_sound_preset::displayNameOf(preset) : QStringLiteral("âm hệ thống"))
                          + noVibration;
    return channel;
}

} // namespace tessaly::core
