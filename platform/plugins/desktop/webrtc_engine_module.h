#pragma once

namespace tessaly::plugins {

class WebRtcPlugin;

// The call engine is a module of its own, loaded on the first call that needs
// it, so its media libraries stay out of every start. It exports one C
// function of this type under this name; the caller owns the engine.
using WebRtcEngineEntryPoint = WebRtcPlugin* (*)();
inline constexpr const char* kWebRtcEngineEntryPointName = "tessaly_create_webrtc_engine";
// Without suffix: the loader adds the platform's.
inline constexpr const char* kWebRtcEngineModuleName = "tessaly_webrtc_engine";

} // namespace tessaly::plugins
