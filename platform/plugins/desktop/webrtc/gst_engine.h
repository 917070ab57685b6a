#pragma once

#include <memory>

namespace tessaly::plugins {

class WebRtcPlugin;

// The media engine over GStreamer's webrtcbin, as the engine module holds it.
std::unique_ptr<WebRtcPlugin> createGstWebRtc();

} // namespace tessaly::plugins
