#pragma once

#include <QString>

namespace tessaly::plugins {
class UrlLauncherPlugin;
}

namespace tessaly::widgets {

// Opens the links of message text in the system's default application.
class LinkLauncher {
public:
    LinkLauncher() = delete;

    // The host's URL launcher; without one nothing opens.
    static void setPlugin(plugins::UrlLauncherPlugin* plugin);
    // Only web and mail addresses leave the app. A failure is logged, never shown.
    static bool launch(const QString& url);
};

} // namespace tessaly::widgets
