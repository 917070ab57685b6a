#pragma once

#include "platform/plugins/plugin.h"

namespace tessaly::plugins {

// Peer connections and local media for calls.
class WebRtcPlugin : public Plugin {
public:
    static QString registrationKey() { return QStringLiteral("webrtc"); }
    QString key() const override { return registrationKey(); }
};

} // namespace tessaly::plugins
