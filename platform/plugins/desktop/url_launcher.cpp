#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/url_launch_rule.h"
#include "platform/plugins/url_launcher_plugin.h"

#include <QDesktopServices>
#include <QProcess>
#include <QSettings>

namespace tessaly::plugins {
namespace {

// Schemes of system tools: opened only where a handler is registered.
const QStringList kToolSchemes{QStringLiteral("ms-screenclip")};

bool systemHandlesScheme(const QString& scheme)
{
#ifdef Q_OS_WIN
    const QSettings entry(QStringLiteral("HKEY_CLASSES_ROOT\\") + scheme, QSettings::NativeFormat);
    return entry.contains(QStringLiteral("URL Protocol"));
#else
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + scheme});
    if (!query.waitForFinished(3000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return false;
    return !query.readAllStandardOutput().trimmed().isEmpty();
#endif
}

class DesktopUrlLauncher final : public UrlLauncherPlugin {
public:
    bool canLaunch(const QUrl& url) const override
    {
        if (isStandardLaunchAddress(url))
            return true;
        const QString scheme = url.scheme().toLower();
        return url.isValid() && kToolSchemes.contains(scheme) && systemHandlesScheme(scheme);
    }

    bool launch(const QUrl& url) override
    {
        return canLaunch(url) && QDesktopServices::openUrl(url);
    }
};

} // namespace

std::unique_ptr<UrlLauncherPlugin> createDesktopUrlLauncher()
{
    return std::make_unique<DesktopUrlLauncher>();
}

} // namespace tessaly::plugins
