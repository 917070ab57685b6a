/*
 * Gathers what the author attaches to a post: picked or received files, camera shots and
 * recordings, and images made in memory. Files and videos go through the intake, whose result
 * take() sorts into media and documents; in-memory images are appended to the media directly.
 * Additions and removals end in the changed signal, which tells the view to read the rows again.
 * The coroutines that use the controller after a wait hold a guarded pointer to it, because the
 * composer can be closed meanwhile.
 */
#include "features/social/screens/create_post_controller.h"

#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QColor>
#include <QDateTime>

namespace tessaly::features::social {

using namespace Qt::StringLiterals;

// Rows follow the order of media_, so a row's position is the index removeMedia() expects.
QVariantList CreatePostController::mediaRows() const
{
    QVariantList rows;
    for (const PostMediaEntry& entry : media_)
        rows.append(QVariantMap{{u"name"_s, entry.name()},
                                {u"previewUrl"_s, entry.previewUrl()},
                                {u"isVideo"_s, PostAttachmentIntake::isComposerVideo(entry)}});
    return rows;
}

// Rows follow files_, and their positions are the indexes for removeFile(), counted apart from the
// media.
QVariantList CreatePostController::fileRows() const
{
    QVariantList rows;
    for (const SocialIncomingFile& file : files_) {
        const FileBadgeStyle badge = SocialFileUtils::extensionBadgeStyle(file.name(), file.mimeType());
        // fromRgba() keeps the alpha of the packed colour, which the plain QColor constructor
        // would drop.
        rows.append(QVariantMap{{u"name"_s, file.name()},
                                {u"badgeLabel"_s, badge.label},
                                {u"badgeIcon"_s, badge.icon},
                                {u"badgeColor"_s, QColor::fromRgba(badge.color)},
                                {u"sizeText"_s, SocialFileUtils::formatBytes(file.size())}});
    }
    return rows;
}

// The one place where an intake result reaches the lists. With one file refused and two accepted,
// the warning shows first, then the lists grow by two, and the success toast follows only if
// feedback is set.
void CreatePostController::take(const PostAttachmentIntakeResult& result, bool feedback)
{
    // Files left out for their size are named whatever else happened.
    if (!result.refusals.isEmpty())
        Q_EMIT toastRequested(result.refusals.join(u'\n'), u"warning"_s);
    // A failure returns before the appends, so the lists stay as they were.
    if (result.failure) {
        Q_EMIT toastRequested(*result.failure, u"error_outline"_s);
        return;
    }
    // Reached with nothing accepted, for instance when every file was refused: no signal and no
    // success toast.
    if (result.count() == 0)
        return;
    media_.append(result.media);
    files_.append(result.documents);
    Q_EMIT changed();
    if (feedback)
        Q_EMIT toastRequested(intake_->toastText(result), u"check_circle"_s);
}

// Entries that cannot be read as a file are skipped silently; if none remain, the intake is not
// called at all.
void CreatePostController::receiveFiles(const QVariantList& files, bool feedback)
{
    QList<SocialIncomingFile> incoming;
    for (const QVariant& file : files) {
        if (const std::optional<SocialIncomingFile> taken = SocialIncomingFile::fromVariant(file))
            incoming.append(*taken);
    }
    if (!incoming.isEmpty())
        take(intake_->fromIncoming(incoming), feedback);
}

// Returns nullopt only when the picker throws; otherwise the list is passed on as it came, even if
// empty.
std::optional<QList<QUrl>> CreatePostController::pick(PostComposerGateway::PickKind kind, const char* title,
                                                      const char* failurePrefix)
{
    try {
        return PostComposerGateway::instance().pickFiles(kind, label(title));
    } catch (const std::exception& error) {
        // Each kind reports failure its own way: documents in a toast, video in a snack bar,
        // photos only in the debug log. That is why pickPhotos() can pass an empty prefix.
        // shownError() needs the current exception, so it must be called inside this handler.
        if (kind == PostComposerGateway::PickKind::documents)
            Q_EMIT toastRequested(label(failurePrefix) + widgets::shownError(std::current_exception()),
                                  u"error_outline"_s);
        else if (kind == PostComposerGateway::PickKind::video)
            showSnackBar(label(failurePrefix) + widgets::shownError(std::current_exception()), Tone::error);
        else
            core::debugConsole(u"⚠️ Photo picker for the post composer: "_s + QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

void CreatePostController::pickPhotos()
{
    if (const std::optional<QList<QUrl>> urls = pick(PostComposerGateway::PickKind::photos, "toolPhotos", ""))
        take(intake_->fromLocalFiles(*urls), false);
}

void CreatePostController::pickDocuments()
{
    if (const std::optional<QList<QUrl>> urls = pick(PostComposerGateway::PickKind::documents, "toolFiles", "fileFailed"))
        take(intake_->fromLocalFiles(*urls), true);
}

void CreatePostController::pickVideo()
{
    // Only the first video is taken, even if the picker returns several.
    const std::optional<QList<QUrl>> urls = pick(PostComposerGateway::PickKind::video, "videoFromLibrary", "videoFailed");
    if (urls && !urls->isEmpty())
        core::spawn(runPickedVideo(urls->first()));
}

// Takes the URL by value, because the caller's list is gone by the time the coroutine resumes.
QCoro::Task<void> CreatePostController::runPickedVideo(QUrl url)
{
    QPointer<CreatePostController> self(this);
    PostAttachmentIntakeResult result = co_await intake_->fromPickedVideo(std::move(url));
    // Must come before any member is touched: after the wait, this may point to a destroyed
    // controller.
    if (!self)
        co_return;
    // Shown in a snack bar here and not handed to take(), which would use a toast.
    if (result.failure) {
        showSnackBar(*result.failure, Tone::error);
        co_return;
    }
    take(result, false);
}

void CreatePostController::takePhoto()
{
    if (!PostComposerGateway::instance().hasCamera()) {
        showSnackBar(label("cameraUnavailable"));
        return;
    }
    core::spawn(runTakePhoto());
}

// An error leaves shot empty, so it ends like a cancelled shot except for the log entry.
QCoro::Task<void> CreatePostController::runTakePhoto()
{
    QPointer<CreatePostController> self(this);
    std::optional<QByteArray> shot;
    try {
        shot = co_await PostComposerGateway::instance().takeCameraPhoto();
    } catch (const std::exception& error) {
        core::debugConsole(u"⚠️ Camera photo for the post composer: "_s + QString::fromUtf8(error.what()));
    }
    // A cancelled or failed shot changes nothing and says nothing.
    // Named as a camera names its files, so the JPEG does not go up as "image_<i>.png".
    if (self && shot)
        attachInMemoryImage(*shot, u"image/jpeg"_s,
                            u"camera_"_s + QDateTime::currentDateTime().toString(u"yyyyMMdd_HHmmss"_s) + u".jpg"_s);
}

void CreatePostController::recordVideo()
{
    // A non-null recording_ means a recording is running, so a second request is ignored.
    if (recording_)
        return;
    if (!PostComposerGateway::instance().hasCamera()) {
        showSnackBar(label("cameraUnavailable"));
        return;
    }
    try {
        recording_ = PostComposerGateway::instance().startCameraVideo();
    } catch (const std::exception&) {
        showSnackBar(label("videoFailed") + widgets::shownError(std::current_exception()), Tone::error);
        return;
    }
    // Started only once the camera has begun; on timeout it calls stopRecording(), just as if the
    // author had stopped.
    recordingLimit_.start();
    Q_EMIT changed();
}

// Reached from the author's action or the time limit; whichever comes second finds recording_ null
// and does nothing.
void CreatePostController::stopRecording()
{
    if (!recording_)
        return;
    recordingLimit_.stop();
    // The move empties recording_ at once, so the changed signal below already shows the recording
    // as ended while the file is still being finished.
    core::spawn(runStopRecording(std::move(recording_)));
    Q_EMIT changed();
}

// Owns the recording through its parameter, which keeps it alive until stop() has completed.
QCoro::Task<void> CreatePostController::runStopRecording(std::unique_ptr<CameraVideoRecording> recording)
{
    QPointer<CreatePostController> self(this);
    std::optional<QUrl> video;
    try {
        video = co_await recording->stop();
    } catch (const std::exception& error) {
        core::debugConsole(u"⚠️ Camera video for the post composer: "_s + QString::fromUtf8(error.what()));
    }
    // A recorded video takes the same path as one from the library, with the same checks and
    // messages.
    if (self && video)
        co_await runPickedVideo(*video);
}

// The AI post writer expects this method of its host, so its name and parameters must match what
// the writer calls.
void CreatePostController::attachGeneratedImage(const QByteArray& bytes, const QString& mimeType)
{
    // No name: it uploads as "image_<position>.png".
    attachInMemoryImage(bytes, mimeType, QString());
}

void CreatePostController::attachInMemoryImage(const QByteArray& bytes, const QString& mimeType, const QString& name)
{
    // Empty data would add an entry with nothing to show or upload, so it is dropped without a
    // signal.
    if (bytes.isEmpty())
        return;
    media_.append(PostMediaEntry::fromIncoming(SocialIncomingFile(bytes, name, mimeType, SocialAttachmentKind::image)));
    Q_EMIT changed();
}

void CreatePostController::removeMedia(int index)
{
    // The index comes from the view and may be stale. Removal shifts later entries down: after
    // removing 1 of three, the former 2 is the new 1.
    if (index < 0 || index >= media_.size())
        return;
    media_.removeAt(index);
    Q_EMIT changed();
}

void CreatePostController::removeFile(int index)
{
    if (index < 0 || index >= files_.size())
        return;
    files_.removeAt(index);
    Q_EMIT changed();
}

} // namespace tessaly::features::social
