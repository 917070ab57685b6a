/*
 * Sorts incoming files into media and documents under a size limit and tells views the outcome
 * through signals. The from methods build a result without emitting anything; the take methods
 * pass that result to publish, which emits. A size refusal leaves out one file, whereas a failure
 * replaces the whole result. The surface chooses the wording and the video test, and a limit
 * fetched by askLimit applies to later intakes.
 */
#include "features/social/utils/post_attachment_intake.h"

#include "core/services/guarded_zone.h"
#include "features/social/utils/social_attachment_upload.h"
#include "features/social/utils/video_duration.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace tessaly::features::social {
namespace {

bool endsWithAny(const QString& text, std::initializer_list<const char*> endings)
{
    // Only the text is lowercased, so endings must be passed in lower case: "CLIP.MP4" matches
    // ".mp4" but would never match ".MP4".
    const QString lower = text.toLower();
    return std::any_of(endings.begin(), endings.end(), [&lower](const char* e) { return lower.endsWith(QLatin1String(e)); });
}

bool videoMime(const PostMediaEntry& entry)
{
    return entry.mimeType().toLower().startsWith(QLatin1String("video/"));
}

// The last part of a path, whichever separator it was written with.
QString lastSegment(const QString& path)
{
    // Cut at the last backslash, then at the last slash: "a\b/clip.mp4" gives "b/clip.mp4" and
    // then "clip.mp4".
    return path.section(u'\\', -1).section(u'/', -1);
}

bool isMediaKind(SocialAttachmentKind kind)
{
    return kind == SocialAttachmentKind::image || kind == SocialAttachmentKind::video;
}

} // namespace

void PostAttachmentIntake::setLimitBytes(qint64 limitBytes)
{
    if (limitBytes == limitBytes_)
        return;
    limitBytes_ = limitBytes;
    Q_EMIT limitBytesChanged();
}

bool PostAttachmentIntake::overLimit(qint64 size) const
{
    return socialFileTooLarge(size, limitBytes_);
}

void PostAttachmentIntake::setSurface(Surface surface)
{
    if (surface == surface_)
        return;
    surface_ = surface;
    Q_EMIT surfaceChanged();
}

PostAttachmentIntakeResult PostAttachmentIntake::fromLocalFiles(const QList<QUrl>& urls) const
{
    PostAttachmentIntakeResult result;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        const QString name = info.fileName();
        // A directory ends the whole intake: the returned result carries only the failure, so
        // files and refusals gathered before it are gone.
        if (info.isDir())
            return {.failure = failureOf(name + QStringLiteral(": là một thư mục"))};
        // From the file system alone: nothing of a file too large is read.
        if (info.exists() && overLimit(info.size())) {
            result.refusals.append(socialUploadRefusalText(name));
            continue;
        }
        QFile file(info.filePath());
        // Media files are opened too, although their content is not read here, so an unreadable
        // one is reported now rather than at upload. A missing file skips the size check above and
        // fails here with the system's reason.
        if (!file.open(QIODevice::ReadOnly))
            return {.failure = failureOf(name + QStringLiteral(": ") + file.errorString())};
        if (info.size() <= 0)
            continue;
        const SocialAttachmentKind kind = SocialFileUtils::classifyFile(name);
        const QString mimeType = SocialFileUtils::resolveMimeType(kind, name);
        if (isMediaKind(kind)) {
            result.media.append(PostMediaEntry::fromLocalFile(info.filePath(), info.size(), mimeType));
            continue;
        }
        QByteArray bytes = file.readAll();
        // readAll returns what it got without signalling an error, so the error state has to be
        // checked or a partly read document would be kept.
        if (file.error() != QFileDevice::NoError)
            return {.failure = failureOf(name + QStringLiteral(": ") + file.errorString())};
        if (!bytes.isEmpty())
            result.documents.append(SocialIncomingFile(std::move(bytes), name, mimeType, kind));
    }
    return result;
}

PostAttachmentIntakeResult PostAttachmentIntake::fromIncoming(const QList<SocialIncomingFile>& files) const
{
    PostAttachmentIntakeResult result;
    for (const SocialIncomingFile& file : files) {
        if (overLimit(file.size())) {
            result.refusals.append(socialUploadRefusalText(file.name()));
            continue;
        }
        if (file.bytes().isEmpty())
            continue;
        if (isMediaKind(file.kind()))
            result.media.append(PostMediaEntry::fromIncoming(file));
        else
            result.documents.append(file);
    }
    return result;
}

QCoro::Task<PostAttachmentIntakeResult> PostAttachmentIntake::fromPickedVideo(QUrl url) const
{
    PostAttachmentIntakeResult result = fromLocalFiles({url});
    // Read before the wait: the object may be destroyed while the duration is being fetched, so
    // nothing after the co_await uses a member.
    const Surface surface = surface_;
    if (result.media.isEmpty())
        co_return result;
    const std::optional<qint64> length = co_await readVideoDurationMs(result.media.front().localPath());
    // Exactly 300,000 ms is accepted, 300,001 is not.
    if (!length || *length <= kMaxVideoMs)
        co_return result;
    // The editor drops a picker's failure without a word.
    if (surface == Surface::Editor)
        co_return PostAttachmentIntakeResult{};
    co_return PostAttachmentIntakeResult{.failure = QStringLiteral("Không thể chọn video: Video dài quá 5 phút")};
}

QString PostAttachmentIntake::toastText(const PostAttachmentIntakeResult& result) const
{
    if (result.count() == 0)
        return {};
    if (surface_ == Surface::Editor)
        return QStringLiteral("Đã thêm ") + QString::number(result.count()) + QStringLiteral(" tệp đính kèm");
    QStringList parts;
    // Only a group with content gets a part, so three photos alone read "Đã đính kèm 3 ảnh/video"
    // without the joining word. The count check above guarantees at least one part.
    if (!result.media.isEmpty())
        parts.append(QString::number(result.media.size()) + QStringLiteral(" ảnh/video"));
    if (!result.documents.isEmpty())
        parts.append(QString::number(result.documents.size()) + QStringLiteral(" tệp tài liệu"));
    return QStringLiteral("Đã đính kèm ") + parts.join(QStringLiteral(" và "));
}

bool PostAttachmentIntake::isVideo(const PostMediaEntry& entry) const
{
    // The two tests disagree on some names: without a video mime type, "clip.avi" is a video in
    // the composer but not in the editor.
    return surface_ == Surface::Editor ? isEditorVideo(entry) : isComposerVideo(entry);
}

bool PostAttachmentIntake::isComposerVideo(const PostMediaEntry& entry)
{
    const QString name = lastSegment(entry.inMemory() ? entry.name() : entry.localPath());
    return videoMime(entry) || endsWithAny(name, {".mp4", ".mov", ".webm", ".m4v", ".avi", ".mkv"});
}

bool PostAttachmentIntake::isEditorVideo(const PostMediaEntry& entry)
{
    // For an entry in memory the name stands in for the path, so the last check adds nothing; it
    // matters for local files whose name lacks a known ending.
    const QString path = entry.inMemory() ? entry.name() : entry.localPath();
    return videoMime(entry) || endsWithAny(entry.name(), {".mp4", ".mov", ".webm", ".m4v"})
           || endsWithAny(path, {".mp4", ".mov", ".webm"});
}

void PostAttachmentIntake::takeUrls(const QList<QUrl>& urls)
{
    publish(fromLocalFiles(urls));
}

void PostAttachmentIntake::takeFiles(const QVariantList& files)
{
    QList<SocialIncomingFile> list;
    for (const QVariant& file : files)
        if (file.canConvert<SocialIncomingFile>())
            list.append(file.value<SocialIncomingFile>());
    publish(fromIncoming(list));
}

void PostAttachmentIntake::takeVideo(const QUrl& url)
{
    core::spawn(runTakeVideo(url));
}

void PostAttachmentIntake::askLimit()
{
    core::spawn(runAskLimit());
}

QCoro::Task<void> PostAttachmentIntake::runTakeVideo(QUrl url)
{
    const QPointer<PostAttachmentIntake> self(this);
    const PostAttachmentIntakeResult result = co_await fromPickedVideo(std::move(url));
    if (self)
        publish(result);
}

QCoro::Task<void> PostAttachmentIntake::runAskLimit()
{
    const QPointer<PostAttachmentIntake> self(this);
    const std::optional<qint64> limit = co_await socialUploadLimitBytes();
    // No known limit is stored as -1, which also clears a limit set earlier.
    if (self)
        setLimitBytes(limit.value_or(-1));
}

void PostAttachmentIntake::publish(const PostAttachmentIntakeResult& result)
{
    // Refusals go out first and do not stop the rest: one oversized file beside two good ones
    // gives one refused signal, then taken with the two.
    for (const QString& refusal : result.refusals)
        Q_EMIT refused(refusal);
    if (result.failure) {
        Q_EMIT failed(*result.failure);
        return;
    }
    // An intake that yielded nothing, such as an overlong video in the editor, ends here without a
    // taken signal.
    if (result.count() == 0)
        return;
    QVariantList media;
    for (const PostMediaEntry& entry : result.media)
        media.append(QVariant::fromValue(entry));
    QVariantList documents;
    for (const SocialIncomingFile& file : result.documents)
        documents.append(QVariant::fromValue(file));
    Q_EMIT taken(media, documents, toastText(result));
}

QString PostAttachmentIntake::failureOf(const QString& reason) const
{
    return (surface_ == Surface::Editor ? QStringLiteral("Không thể chọn tệp: ")
                                        : QStringLiteral("Không thể chọn tệp đính kèm: "))
           + reason;
}

} // namespace tessaly::features::social
