/*
 * Uploads a post's media and documents one after another and collects their links in the order
 * given. Media come first: contentOf supplies the bytes, checking a file on disk against the
 * upload limit, and each link gets its type at the same index in mediaTypes. Documents follow from
 * memory with their name, size and mime type. Nothing here catches an exception, so a refusal or a
 * failed upload ends the run without a result.
 */
#include "features/social/utils/post_attachment_uploads.h"

#include "core/matrix/matrix_service.h"
#include "core/media/pending_media_message.h"
#include "features/social/utils/social_attachment_upload.h"

#include <QFile>
#include <QFileInfo>

namespace tessaly::features::social {
namespace {

using core::MediaUploadFailure;
using core::MediaUploadFailureReason;

[[noreturn]] void refuse(MediaUploadFailureReason reason)
{
    throw SocialUploadError(core::mediaUploadFailureText(MediaUploadFailure{reason, std::nullopt}));
}

// The entry's bytes: in memory, or its file read whole once it is known to fit.
QCoro::Task<QByteArray> contentOf(PostMediaEntry entry)
{
    if (entry.inMemory())
        co_return entry.bytes();
    const QFileInfo info(entry.localPath());
    // Covers a directory as well as a file moved or deleted since it was picked.
    if (!info.isFile())
        refuse(MediaUploadFailureReason::sourceUnavailable);
    // The size is checked at upload time because the file at this path may have grown since it was
    // picked; -1 stands for no known limit.
    const std::optional<qint64> limit = co_await socialUploadLimitBytes();
    if (socialFileTooLarge(info.size(), limit.value_or(-1)))
        refuse(MediaUploadFailureReason::tooLarge);
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        refuse(MediaUploadFailureReason::sourceUnavailable);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        refuse(MediaUploadFailureReason::sourceUnavailable);
    co_return bytes;
}

} // namespace

QString postMediaUploadName(const PostMediaEntry& entry, int index, bool video)
{
    const QString path = entry.inMemory() ? entry.name() : entry.localPath();
    const QString last = path.section(u'\\', -1).section(u'/', -1);
    if (!last.isEmpty())
        return last;
    // Reached when the entry has no last path segment; the index keeps such names apart, as in
    // "image_0.png" and "video_1.mp4".
    return (video ? QStringLiteral("video_") : QStringLiteral("image_")) + QString::number(index)
           + (video ? QStringLiteral(".mp4") : QStringLiteral(".png"));
}

QString postVideoLink(const QString& link)
{
    // A link that already carries the marker is returned as it is, so applying this twice does not
    // append a second one.
    return link.contains(QLatin1String("#video")) ? link : link + QStringLiteral("#video.mp4");
}

QCoro::Task<PostAttachmentUploadResult> uploadPostAttachments(QList<PostMediaEntry> media,
                                                              QList<SocialIncomingFile> files, PostVideoTest isVideo,
                                                              std::function<void(int k, int n)> onStep)
{
    // A total of zero skips the login check below and leads to an empty result.
    const int total = int(media.size() + files.size());
    // A post names the session's own error, without its kind in front.
    if (total > 0 && !core::MatrixService::instance().isLoggedIn())
        throw SocialUploadError(core::MatrixServiceError(QStringLiteral("Not logged in")).message());
    int uploaded = 0;
    // Called before each item, hence the one added: two media and one file report 1 of 3, 2 of 3
    // and 3 of 3. An empty onStep is allowed.
    const auto step = [&] {
        if (onStep)
            onStep(uploaded + 1, total);
    };
    PostAttachmentUploadResult result;
    for (int i = 0; i < media.size(); ++i) {
        step();
        // Without a test every entry counts as an image, which also decides its fallback name and
        // its link.
        const bool video = isVideo && isVideo(media[i]);
        QCoro::Task<QByteArray> reading = contentOf(media[i]);
        QByteArray bytes = co_await reading;
        QCoro::Task<QString> sending = uploadSocialFile(std::move(bytes), postMediaUploadName(media[i], i, video), {});
        const QString uri = co_await sending;
        const QString link = socialMediaLink(uri);
        result.mediaUrls.append(video ? postVideoLink(link) : link);
        result.mediaTypes.append(video ? QStringLiteral("video") : QStringLiteral("image"));
        ++uploaded;
    }
    for (const SocialIncomingFile& file : files) {
        step();
        QCoro::Task<QString> sending = uploadSocialFile(file.bytes(), file.name(), {});
        const QString uri = co_await sending;
        result.fileAttachments.append(core::SocialFileAttachment(
            {.url = socialMediaLink(uri), .name = file.name(), .sizeBytes = file.size(), .mimeType = file.mimeType()}));
        ++uploaded;
    }
    co_return result;
}

} // namespace tessaly::features::social
