/*
 * Builds the native plug-ins one after another through their factory functions and hands each to
 * the caller's registry as soon as it exists. No state is kept here between calls. The sequence of
 * statements is itself the registration order, so a new plug-in needs a deliberate place in it.
 */
#include "host/register_plugins.h"

#include "platform/plugins/audio_recorder_plugin.h"
#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/file_selector_plugin.h"
#include "platform/plugins/firebase_core_plugin.h"
#include "platform/plugins/geolocation_plugin.h"
#include "platform/plugins/inference_plugin.h"
#include "platform/plugins/plugin_registry.h"
#include "platform/plugins/secure_storage_plugin.h"
#include "platform/plugins/share_plugin.h"
#include "platform/plugins/text_to_speech_plugin.h"
#include "platform/plugins/url_launcher_plugin.h"
#include "platform/plugins/webrtc_plugin.h"

namespace tessaly::host {

void registerPlugins(plugins::PluginRegistry& registry)
{
    using namespace tessaly::plugins;
    registry.registerPlugin(createDesktopFileSelector());
    registry.registerPlugin(createDesktopFirebaseCore());
    // This plug-in and the WebRTC one below are the two that are given a module path when they are
    // created.
    registry.registerPlugin(createDesktopInference(desktopInferenceModulePath()));
    registry.registerPlugin(createKeychainSecureStorage(QStringLiteral("Tessaly")));
    registry.registerPlugin(createDesktopTextToSpeech());
    registry.registerPlugin(createDesktopWebRtc(desktopWebRtcModulePath()));
    registry.registerPlugin(createDesktopGeolocation());
    registry.registerPlugin(createDesktopAudioRecorder());
    registry.registerPlugin(createDesktopShare());
    registry.registerPlugin(createDesktopUrlLauncher());
}

} // namespace tessaly::host
