/*
 * Models an upload job as a value that moves through stages. Each step method checks that its step
 * is allowed and returns a changed copy, so the caller must keep the result; the original stays as
 * it was. The usual path is queued, uploading, sending, sent, and a failed job goes back to queued
 * or straight to sending. Equality and the hash take in progress and stage too, so two snapshots
 * of one job usually differ.
 */
#include "core/media/media_upload_job.h"

#include "core/media/media_aspect_ratio.h"
#include "core/media/media_upload_errors.h"

#include <algorithm>

namespace tessaly::core {

using Stage = MediaUploadStage;

// No stage may follow itself, and sent and canceled lead nowhere. The step from failed to sending
// lets a job whose bytes are already uploaded skip the upload.
bool MediaUploadTransitions::isLegal(Stage from, Stage to)
{
    switch (from) {
    case Stage::queued:
        return to == Stage::uploading || to == Stage::failed || to == Stage::canceled;
    case Stage::uploading:
        return to == Stage::sending || to == Stage::failed || to == Stage::canceled;
    case Stage::sending:
        return to == Stage::sent || to == Stage::failed || to == Stage::canceled;
    case Stage::failed:
        return to == Stage::queued || to == Stage::sending || to == Stage::canceled;
    case Stage::sent:
    case Stage::canceled:
        return false;
    }
    return false;
}

bool MediaUploadTransitions::isTerminal(Stage stage)
{
    // Failed is not terminal, since such a job can still be retried or canceled.
    return stage == Stage::sent || stage == Stage::canceled;
}

Stage MediaUploadTransitions::retryTargetOf(const MediaUploadJob& job)
{
    // An empty URI counts as none, because startSending refuses one as well.
    return job.uploadedUri() && !job.uploadedUri()->isEmpty() ? Stage::sending : Stage::queued;
}

MediaUploadJob MediaUploadJob::queued(Fields fields)
{
    if (fields.id.isEmpty())
        throw ArgumentError(QStringLiteral("id"), QStringLiteral("Công việc phải có mã định danh"));
    if (fields.roomId.isEmpty())
        throw ArgumentError(QStringLiteral("roomId"), QStringLiteral("Thiếu phòng nhận tệp"));
    if (fields.sizeBytes < 0)
        throw ArgumentError(QStringLiteral("sizeBytes"), QStringLiteral("Dung lượng tệp không thể âm"),
                            fields.sizeBytes);
    // Changes the representation and not the instant: 07:00 at UTC+7 is kept as 00:00 UTC.
    fields.createdAt = fields.createdAt.toUTC();
    return MediaUploadJob(std::move(fields));
}

// Called before a copy is made, so a refused step produces no job at all.
void MediaUploadJob::ensureLegal(Stage target) const
{
    if (!MediaUploadTransitions::isLegal(stage_, target))
        throw StateError(QStringLiteral("Chuyển trạng thái không hợp lệ: ") + nameOf(stage_) + QStringLiteral(" → ")
                         + nameOf(target));
}

// An empty optional in the changes means "leave as it is", so it cannot clear a value;
// clearFailure exists for that reason.
MediaUploadJob MediaUploadJob::copyWith(Changes changes) const
{
    MediaUploadJob copy = *this;
    if (changes.stage)
        copy.stage_ = *changes.stage;
    if (changes.progress)
        copy.progress_ = *changes.progress;
    if (changes.attempt)
        copy.attempt_ = *changes.attempt;
    // No change can empty the URI, so it survives failure and retry. retryTargetOf relies on this.
    if (changes.uploadedUri)
        copy.uploadedUri_ = changes.uploadedUri;
    if (changes.eventId)
        copy.eventId_ = changes.eventId;
    if (changes.failure)
        copy.failure_ = changes.failure;
    // Comes after the assignment above, so clearing wins when both are given.
    if (changes.clearFailure)
        copy.failure_.reset();
    return copy;
}

MediaUploadJob MediaUploadJob::startUploading() const
{
    ensureLegal(Stage::uploading);
    return copyWith({.stage = Stage::uploading,
                     .progress = MediaUploadProgress{.sentBytes = 0, .totalBytes = sizeBytes()},
                     .clearFailure = true});
}

MediaUploadJob MediaUploadJob::startSending(const QString& uploadedUri) const
{
    // The stage is checked before the argument: a call at the wrong stage raises StateError even
    // with an empty URI.
    ensureLegal(Stage::sending);
    if (uploadedUri.isEmpty())
        throw ArgumentError(QStringLiteral("uploadedUri"), QStringLiteral("Không thể gửi event khi chưa có địa chỉ mxc"));
    return copyWith({.stage = Stage::sending, .uploadedUri = uploadedUri, .clearFailure = true});
}

MediaUploadJob MediaUploadJob::markSent(const QString& eventId) const
{
    ensureLegal(Stage::sent);
    if (eventId.isEmpty())
        throw ArgumentError(QStringLiteral("eventId"), QStringLiteral("Gửi thành công thì phải có mã sự kiện"));
    return copyWith({.stage = Stage::sent, .eventId = eventId, .clearFailure = true});
}

MediaUploadJob MediaUploadJob::markFailed(const MediaUploadFailure& failure) const
{
    // Refuses a job that has already failed, so the first failure is kept until a retry. Progress
    // and URI stay as they were.
    ensureLegal(Stage::failed);
    return copyWith({.stage = Stage::failed, .failure = failure});
}

MediaUploadJob MediaUploadJob::cancel() const
{
    ensureLegal(Stage::canceled);
    return copyWith({.stage = Stage::canceled, .clearFailure = true});
}

MediaUploadJob MediaUploadJob::withProgress(const MediaUploadProgress& progress) const
{
    // Checked directly, because the stage does not change here and the transition table refuses
    // uploading to uploading.
    if (stage_ != Stage::uploading)
        throw StateError(QStringLiteral("Chỉ cập nhật được tiến trình khi đang đẩy byte, hiện đang ở ") + nameOf(stage_));
    return copyWith({.progress = progress});
}

MediaUploadJob MediaUploadJob::retry() const
{
    // The table alone would not do: it allows uploading to sending, so a job still uploading could
    // pass as a retry.
    if (stage_ != Stage::failed)
        throw StateError(QStringLiteral("Chỉ thử lại được công việc đã thất bại, hiện đang ở ") + nameOf(stage_));
    const Stage target = MediaUploadTransitions::retryTargetOf(*this);
    Changes changes{.stage = target, .attempt = attempt_ + 1, .clearFailure = true};
    // Going back to queued means pushing every byte again, so progress restarts at zero. On the
    // way to sending it is kept, as the bytes are already there.
    if (target == Stage::queued)
        changes.progress = MediaUploadProgress::zero();
    return copyWith(std::move(changes));
}

double MediaUploadJob::safeAspectRatio() const
{
    // Widens each side to 64 bits and keeps an unknown side unknown, instead of turning it into 0.
    const auto side = [](const std::optional<int>& value) {
        return value ? std::optional<qint64>(*value) : std::nullopt;
    };
    return safeMediaAspectRatio(side(fields_.width), side(fields_.height));
}

bool MediaUploadJob::operator==(const MediaUploadJob& other) const
{
    const Fields& a = fields_;
    const Fields& b = other.fields_;
    // Compared member by member, so a new field has to be added here by hand or jobs that differ
    // in it will count as equal.
    return a.id == b.id && a.roomId == b.roomId && a.kind == b.kind && a.fileName == b.fileName
        && a.mimeType == b.mimeType && a.sizeBytes == b.sizeBytes && a.width == b.width && a.height == b.height
        && a.caption == b.caption && a.uploadMode == b.uploadMode && a.threadRootId == b.threadRootId
        && a.createdAt == b.createdAt && stage_ == other.stage_ && progress_ == other.progress_
        && attempt_ == other.attempt_ && uploadedUri_ == other.uploadedUri_ && eventId_ == other.eventId_
        && failure_ == other.failure_;
}

QString MediaUploadJob::toString() const
{
    // The file name, caption and media URI are left out of this text.
    return QStringLiteral("MediaUploadJob(id: ") + id() + QStringLiteral(", room: ") + roomId()
        + QStringLiteral(", kind: ") + nameOf(kind()) + QStringLiteral(", stage: ") + nameOf(stage())
        + QStringLiteral(", attempt: ") + QString::number(attempt()) + QStringLiteral(", size: ")
        + QString::number(sizeBytes()) + u')';
}

// An absent width hashes like -1 and an absent caption like an empty one. Such jobs may collide,
// but operator== still tells them apart. A field may be hashed here when operator== compares it
// too; otherwise equal jobs could get different hashes.
size_t qHash(const MediaUploadJob& job, size_t seed)
{
    const auto text = [](const std::optional<QString>& value) { return value.value_or(QString()); };
    seed = qHashMulti(seed, job.id(), job.roomId(), static_cast<int>(job.kind()), job.fileName(), job.mimeType(),
                      job.sizeBytes(), job.width().value_or(-1), job.height().value_or(-1));
    seed = qHashMulti(seed, text(job.caption()), static_cast<int>(job.uploadMode()), text(job.threadRootId()),
                      job.createdAt().toMSecsSinceEpoch(), static_cast<int>(job.stage()));
    seed = qHashMulti(seed, job.progress(), job.attempt(), text(job.uploadedUri()), text(job.eventId()));
    return job.failure() ? qHash(*job.failure(), seed) : seed;
}

} // namespace tessaly::core
