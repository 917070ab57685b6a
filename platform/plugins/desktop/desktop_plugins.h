#pragma once

#include <QString>
#include <memory>

namespace tessaly::plugins {

class FileSelectorPlugin;
class FirebaseCorePlugin;
class InferencePlugin;
class SecureStoragePlugin;
class TextToSpeechPlugin;
class WebRtcPlugin;
class GeolocationPlugin;
class AudioRecorderPlugin;
class SharePlugin;
class UrlLauncherPlugin;

// The desktop implementations of the native plug-ins.
std::unique_ptr<FileSelectorPlugin> createDesktopFileSelector();
std::unique_ptr<FirebaseCorePlugin> createDesktopFirebaseCore();
// The model runtime, loaded from the module at `modulePath` on the first
// session opened; a module that does not load fails those calls with
// PluginUnavailable.
std::unique_ptr<InferencePlugin> createDesktopInference(const QString& modulePath);
// The runtime module beside the executable.
QString desktopInferenceModulePath();
std::unique_ptr<SecureStoragePlugin> createKeychainSecureStorage(const QString& service);
std::unique_ptr<TextToSpeechPlugin> createDesktopTextToSpeech();
// The call engine, loaded from the module at `modulePath` on the first call
// that needs it; a module that does not load fails those calls with a
// MediaEngineError.
std::unique_ptr<WebRtcPlugin> createDesktopWebRtc(const QString& modulePath);
// The engine module beside the executable.
QString desktopWebRtcModulePath();
std::unique_ptr<GeolocationPlugin> createDesktopGeolocation();
std::unique_ptr<AudioRecorderPlugin> createDesktopAudioRecorder();
std::unique_ptr<SharePlugin> createDesktopShare();
std::unique_ptr<UrlLauncherPlugin> createDesktopUrlLauncher();

} // namespace tessaly::plugins
