#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/url_launcher_plugin.h"

#include <QDesktopServices>

namespace tessaly::plugins {
namespace {

class DesktopUrlLauncher final : public UrlLauncherPlugin {
public:
    bool canLaunch(const QUrl& url) const override
    {
        static const QStringList allowed{QStringLiteral("http"), QStringLiteral("https"),
                                         QStringLiteral("mailto"), QStringLiteral("tel")};
        return url.isValid() && allowed.contains(url.scheme().toLower());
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
