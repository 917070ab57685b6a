#include "core/services/system_launcher.h"

namespace tessaly::core {
namespace {

plugins::UrlLauncherPlugin* launcher = nullptr;

} // namespace

void SystemLauncher::setPlugin(plugins::UrlLauncherPlugin* plugin)
{
    launcher = plugin;
}

plugins::UrlLauncherPlugin* SystemLauncher::plugin()
{
    return launcher;
}

} // namespace tessaly::core
