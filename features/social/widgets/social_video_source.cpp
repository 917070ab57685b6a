/*
 * Decides where a film may come from by testing the address in a fixed order: an mxc reference
 * first, then the own file in a preview, then a web address that maps to the homeserver's media.
 * Whatever matches none of these ends as a default-made source, whose kind is refused.
 */
#include "features/social/widgets/social_video_source.h"

#include "core/matrix/mxc_uri.h"
#include "shared/widgets/avatar/veska_avatar.h"

#include <QDir>

namespace tessaly::features::social {
namespace {

using Kind = SocialVideoSource::Kind;

// A marker such as "#video.webm" names the film's type.
QString markerName(const QString& fragment)
{
    // Takes the part after the last slash, so "a/b.webm" gives "b.webm"; a text without a slash is
    // returned whole and an empty one stays empty.
    return fragment.section(u'/', -1);
}

SocialVideoSource homeserverFilm(const QString& mxc, const QString& fragment)
{
    const std::optional<core::MxcUri> parsed = core::MxcUri::parse(mxc);
    if (!parsed)
        return {};
    return {.kind = Kind::homeserver, .mxc = mxc, .fileName = markerName(fragment)};
}

// An absolute path or a "file:" address of the user's own file.
std::optional<QString> ownFilePath(const QString& address)
{
    if (address.startsWith(u"file:")) {
        const QUrl url(address);
        if (!url.isLocalFile())
            return std::nullopt;
        // The conversion also decodes percent escapes: "%20" in the address becomes a space in the
        // path.
        return url.toLocalFile();
    }
    if (QDir::isAbsolutePath(address) && !address.contains(u"://"))
        return address;
    return std::nullopt;
}

} // namespace

SocialVideoSource SocialVideoSource::resolve(const QString& url, bool localPreview,
                                             const std::optional<QUrl>& homeserver)
{
    const QString trimmed = url.trimmed();
    const qsizetype hash = trimmed.indexOf(u'#');
    const QString address = hash < 0 ? trimmed : trimmed.left(hash);
    const QString fragment = hash < 0 ? QString() : trimmed.mid(hash + 1);
    if (address.isEmpty())
        return {};
    if (address.startsWith(u"mxc://"))
        return homeserverFilm(address, fragment);
    // A preview ends in this block either way: a web address is refused here even if it belongs to
    // the homeserver.
    if (localPreview) {
        if (const std::optional<QString> path = ownFilePath(address))
            return {.kind = Kind::localFile, .path = *path, .fileName = QDir(*path).dirName()};
        return {};
    }
    if (homeserver) {
        if (const std::optional<QString> mxc = widgets::VeskaAvatar::homeserverMediaMxc(address, *homeserver))
            return homeserverFilm(*mxc, fragment);
    }
    return {};
}

} // namespace tessaly::features::social
