#include "features/auth/logic/web_pages.h"

#include "core/services/spawn_task.h"
#include "core/services/system_launcher.h"
#include "features/auth/logic/auth_settings.h"

namespace tessaly::features::auth {

QUrl webPageUrl(const QString& path)
{
    QUrl url = AuthSettings::publicWebBase();
    QString base = url.path();
    while (base.endsWith(u'/'))
        base.chop(1);
    url.setPath(base + path);
    return url;
}

void openWebPage(const QString& path)
{
    core::spawn(core::SystemLauncher::open(webPageUrl(path)));
}

} // namespace tessaly::features::auth
