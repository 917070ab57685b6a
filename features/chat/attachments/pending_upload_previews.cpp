/*
 * Ties the picture store to one upload queue at a time and offers its pictures to QML as data
 * URLs. remember follows the queue and keeps the bytes, the queue's job lists prune them, and its
 * end clears them. Each actual change raises revision, so a binding that reads it beside calling
 * sourceFor is evaluated again.
 */
#include "features/chat/attachments/pending_upload_previews.h"

#include "core/media/media_upload_queue.h"
#include "core/media/pending_media_message.h"

#include <QJSEngine>
#include <algorithm>

namespace tessaly::features::chat {

PendingUploadPreviews& PendingUploadPreviews::instance()
{
    // Never deleted, so the reference stays valid until the process ends.
    static PendingUploadPreviews* previews = new PendingUploadPreviews;
    return *previews;
}

PendingUploadPreviews* PendingUploadPreviews::create(QQmlEngine*, QJSEngine*)
{
    PendingUploadPreviews* previews = &instance();
    // Shared by every engine; none of them owns it.
    QJSEngine::setObjectOwnership(previews, QJSEngine::CppOwnership);
    return previews;
}

void PendingUploadPreviews::bump()
{
    // Raised before the signal so that handlers read the new value.
    ++revision_;
    Q_EMIT changed();
}

bool PendingUploadPreviews::remember(core::MediaUploadQueue* queue, const QString& jobId, const QByteArray& bytes,
                                     bool isImage)
{
    if (!queue)
        return false;
    // Following comes before storing, because a change of queue clears the store and would take
    // the new picture with it.
    follow(queue);
    if (!bytes_.remember(jobId, bytes, isImage))
        return false;
    bump();
    return true;
}

void PendingUploadPreviews::follow(core::MediaUploadQueue* queue)
{
    if (queue_ == queue)
        return;
    // Another account's queue: the pictures of the last one are of no bubble now.
    onQueueEnded();
    queue_ = queue;
    subscription_.push_back(connect(queue, &core::MediaUploadQueue::jobs, this,
                                    [this](const QList<core::MediaUploadJob>& jobs) {
                                        // A picture stays while the list holds an unfinished job
                                        // with its id; finished jobs and jobs missing from the
                                        // list both lose theirs.
                                        const bool dropped = bytes_.retainIf([&jobs](const QString& jobId) {
                                            return std::any_of(jobs.cbegin(), jobs.cend(),
                                                               [&](const core::MediaUploadJob& job) {
                                                                   return job.id() == jobId && !job.isTerminal();
                                                               });
                                        });
                                        if (dropped)
                                            bump();
                                    }));
    // Whichever of the two signals comes first cuts all the connections, so the end is handled
    // once per subscription.
    subscription_.push_back(connect(queue, &core::MediaUploadQueue::closed, this, &PendingUploadPreviews::onQueueEnded));
    subscription_.push_back(connect(queue, &QObject::destroyed, this, &PendingUploadPreviews::onQueueEnded));
}

void PendingUploadPreviews::onQueueEnded()
{
    for (const QMetaObject::Connection& connection : subscription_)
        disconnect(connection);
    subscription_.clear();
    // With the pointer empty, a later remember for the same queue subscribes afresh instead of
    // returning early in follow.
    queue_.clear();
    if (bytes_.clear())
        bump();
}

QString PendingUploadPreviews::sourceFor(const QString& rowKey) const
{
    if (!core::PendingMediaMessage::isLocalId(rowKey))
        return {};
    // The rest of a local row key after its prefix is the upload job id.
    const std::optional<QByteArray> bytes = bytes_.bytesFor(rowKey.mid(core::PendingMediaMessage::kLocalIdPrefix.size()));
    if (!bytes)
        return {};
    // The image reader tells the format from the bytes.
    QString source = QStringLiteral("data:application/octet-stream;base64,");
    source += QString::fromLatin1(bytes->toBase64());
    return source;
}

} // namespace tessaly::features::chat
