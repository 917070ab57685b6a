/*
 * Holds one process-wide launcher pointer, which it does not own, and forwards addresses to it.
 * Until setPlugin supplies a launcher, open answers false; the plugin must outlive launches in
 * progress.
 */
#include "core/services/system_launcher.h"

#include "platform/plugins/url_launcher_plugin.h"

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

QCoro::Task<bool> SystemLauncher::open(QUrl url)
{
    plugins::UrlLauncherPlugin* target = launcher;
    if (!target)
        co_return false;
    co_return co_await target->launch(std::move(url));
}

} // namespace tessaly::core
