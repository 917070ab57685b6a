#include "features/profile/wall/wall_cover_source.h"

#include "shared/widgets/avatar/veska_avatar.h"

#include <QFileInfo>

namespace tessaly::features::profile {
namespace {

bool isUnder(const QString& url, const QString& base)
{
    if (base.isEmpty())
        return false;
    const QString prefix = base.endsWith(u'/') ? base : base + u'/';
    return url.startsWith(prefix);
}

} // namespace

WallCoverSettings WallCoverSettings::deployed()
{
    return {qEnvironmentVariable("TESSALY_PROFILE_COVER_PRESET_BASE_URL").trimmed(),
            qEnvironmentVariable("TESSALY_PROFILE_DEFAULT_COVER_URL").trimmed()};
}

WallCoverSource resolveWallCover(const std::optional<QString>& cover, bool ownWall, const WallCoverSettings& settings,
                                 const std::optional<QUrl>& homeserver)
{
    const QString text = cover.value_or(QString()).trimmed();
    if (text.isEmpty()) {
        if (settings.defaultCoverUrl.isEmpty())
            return {QStringLiteral("none"), {}};
        return {QStringLiteral("web"), settings.defaultCoverUrl};
    }
    if (text.startsWith(QLatin1String("mxc://")))
        return {QStringLiteral("picture"), text};
    if (text.startsWith(QLatin1String("http"))) {
        if (text == settings.defaultCoverUrl || isUnder(text, settings.presetBaseUrl))
            return {QStringLiteral("web"), text};
        if (homeserver && widgets::VeskaAvatar::homeserverMediaMxc(text, *homeserver))
            return {QStringLiteral("picture"), text};
        return {QStringLiteral("none"), {}};
    }
    if (ownWall && QFileInfo(text).isFile())
        return {QStringLiteral("file"), QUrl::fromLocalFile(text).toString()};
    return {QStringLiteral("none"), {}};
}

} // namespace tessaly::features::profile
