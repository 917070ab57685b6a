/*
 * Decides how a wall cover may be drawn by testing its address forms in turn; whatever matches
 * none of them gets the default cover.
 */
#include "features/profile/wall/wall_cover_source.h"

#include "shared/widgets/avatar/veska_avatar.h"

#include <QFileInfo>

namespace tessaly::features::profile {
namespace {

// The base is closed with a slash before comparing, so a sibling that merely begins alike does not
// match: with the base "x/covers", "x/covers/a" is under it and "x/covers2/a" is not.
bool isUnder(const QString& url, const QString& base)
{
    // An unset base must match nothing; otherwise it would become the prefix "/".
    if (base.isEmpty())
        return false;
    QString prefix = base;
    if (!prefix.endsWith(u'/'))
        prefix += u'/';
    return url.startsWith(prefix);
}

} // namespace

WallCoverSource resolveWallCover(const QString& cover, bool ownWall, const QString& coverPhotosBase,
                                 const std::optional<QUrl>& homeserver)
{
    const QString text = cover.trimmed();
    if (text.isEmpty())
        return {QStringLiteral("none"), {}};
    if (text.startsWith(QLatin1String("mxc://")))
        return {QStringLiteral("picture"), text};
    if (text.startsWith(QLatin1String("http"))) {
        if (isUnder(text, coverPhotosBase))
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
