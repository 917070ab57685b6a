// The entry point of the call engine module.
#include "platform/plugins/desktop/webrtc/gst_engine.h"
#include "platform/plugins/desktop/webrtc_engine_module.h"
#include "platform/plugins/webrtc_plugin.h"

#include <type_traits>

extern "C" tessaly::plugins::WebRtcPlugin* tessaly_create_webrtc_engine()
{
    // C linkage carries no types, so a drifting signature has to fail the build.
    static_assert(std::is_same_v<decltype(&tessaly_create_webrtc_engine), tessaly::plugins::WebRtcEngineEntryPoint>);
    // The caller owns the released engine from here on.
    return tessaly::plugins::createGstWebRtc().release();
}
