/*
 * Builds a room's web address from the configured base or the organisation's domain.
 */
#include "features/home/right_pane/room_web_link.h"

#include "core/matrix/organisation_settings.h"

namespace tessaly::features::home {

QString webChatBaseUrl()
{
    QString base = qEnvironmentVariable("TESSALY_WEB_CHAT_URL").trimmed();
    if (base.isEmpty())
        base = QStringLiteral("https://chat.") + core::OrganisationSettings::domain();
    // Removes every trailing slash, since roomWebLink's path starts with one: a base ending in
    // "//" still joins with one.
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

QString roomWebLink(const QString& roomId)
{
    return webChatBaseUrl() + QStringLiteral("/#/room/") + roomId;
}

} // namespace tessaly::features::home
