/*
 * Reduces the spellings of a media address to one mxc URI, turns that into an HTTP address the
 * client can load, and classifies media as video or document. socialMediaMxc does the reduction,
 * socialMediaUrl resolves its result through MatrixService, and storyMediaUrl and
 * collectAttachments build on socialMediaUrl. An address that names no Matrix media comes out as
 * nullopt, so outside links are dropped rather than passed on.
 */
#include "core/social/matrix_social_service.h"
#include "core/social/actions/social_media_address.h"

#include "core/matrix/matrix_service.h"
#include "core/matrix/mxc_uri.h"

#include <QUrl>

namespace tessaly::core {
namespace {

bool endsWithAny(const QString& text, std::initializer_list<const char*> endings)
{
    return std::any_of(endings.begin(), endings.end(), [&text](const char* e) { return text.endsWith(QLatin1String(e)); });
}

// The mxc URI a homeserver media download or thumbnail address names.
std::optional<MxcUri> mediaPathTarget(const QUrl& url)
{
    if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        return std::nullopt;
    const QStringList path = url.path(QUrl::FullyDecoded).split(u'/');
    // "", "_matrix", "media", "r0"|"v3", "download"|"thumbnail", server, id
    // "", "_matrix", "client", "v1", "media", "download"|"thumbnail", server, id
    qsizetype at = -1;
    if (path.size() == 7 && path[1] == QLatin1String("_matrix") && path[2] == QLatin1String("media")
        && (path[3] == QLatin1String("r0") || path[3] == QLatin1String("v3")))
        at = 4;
    else if (path.size() == 8 && path[1] == QLatin1String("_matrix") && path[2] == QLatin1String("client")
             && path[3] == QLatin1String("v1") && path[4] == QLatin1String("media"))
        at = 5;
    if (at < 0 || (path[at] != QLatin1String("download") && path[at] != QLatin1String("thumbnail")))
        return std::nullopt;
    return MxcUri::parse(QStringLiteral("mxc://") + path[at + 1] + u'/' + path[at + 2]);
}

} // namespace

std::optional<QString> socialMediaMxc(const QString& url)
{
    const QString text = url.trimmed();
    auto mxc = MxcUri::parse(text);
    // Strict parsing leaves malformed text as an empty QUrl, whose missing scheme mediaPathTarget
    // then rejects.
    if (!mxc)
        mxc = mediaPathTarget(QUrl(text, QUrl::StrictMode));
    if (!mxc)
        return std::nullopt;
    return QStringLiteral("mxc://") + mxc->serverName + u'/' + mxc->mediaId;
}

std::optional<QString> MatrixSocialService::socialMediaUrl(const QString& url)
{
    const auto mxc = socialMediaMxc(url);
    return mxc ? MatrixService::instance().mxcToNullableHttpUrl(*mxc) : std::nullopt;
}

std::optional<QString> MatrixSocialService::storyMediaUrl(const QString& raw)
{
    if (raw.trimmed().startsWith(QLatin1String("gradient:")))
        return raw.trimmed();
    const qsizetype hash = raw.indexOf(u'#');
    auto url = socialMediaUrl(hash < 0 ? raw : raw.left(hash));
    if (url && hash >= 0)
        *url += raw.mid(hash);
    return url;
}

bool MatrixSocialService::isVideoMediaUrl(const std::optional<QString>& url, const std::optional<QString>& mediaType)
{
    // A declared type can only settle the answer as yes; any other type still falls through to the
    // address checks.
    if (mediaType && mediaType->toLower().contains(QLatin1String("video")))
        return true;
    if (!url || url->isEmpty())
        return false;
    const QString lower = url->toLower();
    return lower.contains(QLatin1String("#video")) || lower.contains(QLatin1String("media_type=video"))
           || endsWithAny(lower, {".mp4", ".mov", ".webm", ".m4v", ".avi", ".mkv"});
}

bool MatrixSocialService::isDocumentMediaUrl(const std::optional<QString>& url, const std::optional<QString>& mediaType)
{
    const QString type = mediaType.value_or(QString()).toLower();
    if (type == QLatin1String("file") || type == QLatin1String("m.file") || type == QLatin1String("document")
        || type.startsWith(QLatin1String("application/")) || type.startsWith(QLatin1String("text/")))
        return true;
    if (!url || url->isEmpty())
        return false;
    const QString lower = url->toLower();
    return lower.contains(QLatin1String("#file")) || lower.contains(QLatin1String("media_type=file"))
           || endsWithAny(lower, {".pdf", ".doc", ".docx", ".xls", ".xlsx", ".ppt", ".pptx", ".csv", ".txt", ".zip",
                                  ".rar", ".7z"});
}

QList<SocialFileAttachment> MatrixSocialService::collectAttachments(const QList<SocialFileAttachment>& files)
{
    QList<SocialFileAttachment> collected;
    QStringList seen;
    for (const SocialFileAttachment& file : files) {
        // Duplicates are judged on the resolved address, so an mxc URI and a download address for
        // the same media count as one. The first entry wins and the order is kept.
        const auto url = socialMediaUrl(file.url());
        if (!url || seen.contains(*url))
            continue;
        seen << *url;
        collected << file.copyWith(*url);
    }
    return collected;
}

} // namespace tessaly::core
