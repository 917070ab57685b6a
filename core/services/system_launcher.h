#pragma once

#include <QCoroTask>
#include <QUrl>

namespace tessaly::plugins {
class UrlLauncherPlugin;
}

namespace tessaly::core {

// The host's URL launcher, through which links, download pages and system
// tools leave the app. Without one nothing opens.
class SystemLauncher {
public:
    SystemLauncher() = delete;

    static void setPlugin(plugins::UrlLauncherPlugin* plugin);
    static plugins::UrlLauncherPlugin* plugin();

    // Whether the system opened the address; false without a launcher.
    static QCoro::Task<bool> open(QUrl url);
};

} // namespace tessaly::core
