#pragma once

#include <QStringList>

class QQmlEngine;
class QQuickWindow;

namespace tessaly::plugins {

class PluginRegistry;

// What the host hands to the app library's entry point. The host owns every
// object named here and keeps them alive until the event loop has ended.
struct AppEmbedding {
    QQmlEngine* engine = nullptr;
    // The window the app's root views are placed in (as children of its
    // content item). The host shows it once the app has put a view in it.
    QQuickWindow* view = nullptr;
    PluginRegistry* plugins = nullptr;
    // Command-line arguments without the program path.
    QStringList arguments;
};

// The app library exports one C function of this type under this name.
using AppEntryPoint = void (*)(AppEmbedding*);
inline constexpr const char* kAppEntryPointName = "tessaly_app_main";
inline constexpr const char* kAppLibraryFileName = "app.so";

} // namespace tessaly::plugins
