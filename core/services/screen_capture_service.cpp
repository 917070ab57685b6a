/*
 * Opens the ms-screenclip address through the shared URL launcher, and answers false when no
 * launcher is set, the address cannot be launched or the launch itself reports failure.
 */
#include "core/services/screen_capture_service.h"

#include "core/services/system_launcher.h"
#include "platform/plugins/url_launcher_plugin.h"

#include <QDebug>
#include <QUrl>

namespace tessaly::core {

QCoro::Task<bool> ScreenCaptureService::openWindowsSnippingTool()
{
    plugins::UrlLauncherPlugin* launcher = SystemLauncher::plugin();
    if (!launcher) {
        qDebug().noquote() << QStringLiteral("⚠️ Không thể mở ms-screenclip: no URL launcher");
        co_return false;
    }
    const QUrl tool(QStringLiteral("ms-screenclip:"));
    if (!launcher->canLaunch(tool))
        co_return false;
    co_return co_await launcher->launch(tool);
}

} // namespace tessaly::core
