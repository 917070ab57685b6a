#pragma once

#include "core/notifications/notification_sound_preset.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace tessaly::core {

// The synthesised notification tones: 22,050 Hz mono 16-bit WAV files.
namespace NotificationToneWaveforms {

QByteArray forPresetId(const QString& presetId);
QByteArray encodeWav(const std::vector<qint16>& samples);

} // namespace NotificationToneWaveforms

namespace NotificationSoundSynth {

QByteArray generateWavBytes(NotificationSoundPreset preset);
// "data:audio/wav;base64," and the tone; made once per preset in a process.
QString getWavDataUrl(NotificationSoundPreset preset);

} // namespace NotificationSoundSynth
} // namespace tessaly::core
