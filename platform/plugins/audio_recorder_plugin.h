#pragma once

#include "platform/plugins/plugin.h"

namespace tessaly::plugins {

// Microphone recording for voice messages.
class AudioRecorderPlugin : public Plugin {
public:
    static QString registrationKey() { return QStringLiteral("audio_recorder"); }
    QString key() const override { return registrationKey(); }
};

} // namespace tessaly::plugins
