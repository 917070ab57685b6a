/*
 * Turns upload jobs into the pending bubbles of a message list and answers what a bubble shows and
 * allows. project() picks and orders the jobs of one room or thread; the remaining answers are
 * worked out from the wrapped job on demand, so a bubble has no state of its own. Stage decides
 * first, and for a failed job the recorded reason then decides the text and whether a retry is
 * offered.
 */
#include "core/media/pending_media_message.h"

#include <algorithm>

namespace tessaly::core {

using Stage = MediaUploadStage;
using Reason = MediaUploadFailureReason;

QString mediaUploadFailureText(const std::optional<MediaUploadFailure>& failure)
{
    // Without a recorded failure the sentence carries no hint to try again, in line with
    // canRetry(), which is false in that case.
    if (!failure)
        return QStringLiteral("Gửi tệp không thành công");
    switch (failure->reason) {
    case Reason::network:
        return QStringLiteral("Mất kết nối, hãy thử lại");
    case Reason::tooLarge:
        return QStringLiteral("Tệp quá lớn so với giới hạn của máy chủ");
    case Reason::unsupportedType:
        return QStringLiteral("Máy chủ không nhận loại tệp này");
    case Reason::encryptionFailed:
        return QStringLiteral("Không mã hoá được tệp, hãy thử lại");
    case Reason::serverRejected:
        return QStringLiteral("Máy chủ từ chối tệp này, hãy thử lại");
    case Reason::sourceUnavailable:
        return QStringLiteral("Tệp đã hết hạn, hãy chọn lại");
    // An unknown reason leaves the switch for the general text below, which does suggest another
    // try.
    case Reason::unknown:
        break;
    }
    return QStringLiteral("Gửi tệp không thành công, hãy thử lại");
}

std::vector<PendingMediaMessage> PendingMediaMessage::project(const QList<MediaUploadJob>& jobs, const QString& roomId,
                                                              const std::optional<QString>& threadRootId)
{
    std::vector<PendingMediaMessage> pending;
    for (const MediaUploadJob& job : jobs)
        if (job.roomId() == roomId && !job.isTerminal() && job.threadRootId() == threadRootId)
            pending.emplace_back(job);
    // The id settles equal times because std::sort does not keep the order of equal elements;
    // without it such bubbles could change places between two calls.
    std::sort(pending.begin(), pending.end(), [](const PendingMediaMessage& a, const PendingMediaMessage& b) {
        const QDateTime& at = a.job().createdAt();
        const QDateTime& bt = b.job().createdAt();
        if (at != bt)
            return at < bt;
        return a.job().id() < b.job().id();
    });
    return pending;
}

bool PendingMediaMessage::isLocalId(const QString& id)
{
    return id.startsWith(kLocalIdPrefix);
}

QString PendingMediaMessage::actionRefusal()
{
    return QStringLiteral("Tệp đang gửi, hãy đợi gửi xong");
}

QString PendingMediaMessage::localId() const
{
    return kLocalIdPrefix.toString() + job_.id();
}

bool PendingMediaMessage::isInFlight() const
{
    const Stage stage = job_.stage();
    return stage == Stage::queued || stage == Stage::uploading || stage == Stage::sending;
}

bool PendingMediaMessage::hasFailed() const
{
    return job_.stage() == Stage::failed;
}

// A job in the sending stage can no longer be cancelled, though isInFlight() still counts it. A
// failed job can be, although nothing is running.
bool PendingMediaMessage::canCancel() const
{
    const Stage stage = job_.stage();
    return stage == Stage::queued || stage == Stage::uploading || stage == Stage::failed;
}

// Needs both the failed stage and a recorded reason. A network failure may be retried; tooLarge
// may not, as the same bytes would meet the same limit.
bool PendingMediaMessage::canRetry() const
{
    const std::optional<MediaUploadFailure>& failure = job_.failure();
    if (!hasFailed() || !failure)
        return false;
    return failure->reason != Reason::tooLarge && failure->reason != Reason::unsupportedType
        && failure->reason != Reason::sourceUnavailable;
}

std::optional<double> PendingMediaMessage::progressFraction() const
{
    const MediaUploadProgress& progress = job_.progress();
    // A total of 0 would otherwise divide by zero.
    if (!progress.totalBytes || *progress.totalBytes == 0)
        return std::nullopt;
    // The casts keep the fraction: 512 of 2048 bytes gives 0.25, where integer division would give
    // 0. A count beyond the total, such as 2100 of 2048, gives 1.0.
    return std::min(1.0, double(progress.sentBytes) / double(*progress.totalBytes));
}

QString PendingMediaMessage::statusText() const
{
    switch (job_.stage()) {
    case Stage::queued:
        return QStringLiteral("Đang chờ gửi");
    case Stage::uploading:
        return QStringLiteral("Đang tải lên");
    case Stage::sending:
        return QStringLiteral("Đang gửi");
    case Stage::sent:
        return QStringLiteral("Đã gửi");
    case Stage::canceled:
        return QStringLiteral("Đã huỷ");
    case Stage::failed:
        break;
    }
    return mediaUploadFailureText(job_.failure());
}

QString PendingMediaMessage::toString() const
{
    return QStringLiteral("PendingMediaMessage(id: ") + localId() + QStringLiteral(", stage: ") + nameOf(job_.stage())
        + u')';
}

size_t qHash(const PendingMediaMessage& message, size_t seed)
{
    // Equality compares just the jobs, so the job's hash is enough.
    return qHash(message.job(), seed);
}

} // namespace tessaly::core
