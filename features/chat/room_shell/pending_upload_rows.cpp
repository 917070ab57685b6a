/*
 * Mirrors the shown room's share of the account's upload queue. bindQueue() follows whichever
 * queue the room service holds now and connects its signals; onJobs() then projects the queue's
 * snapshot onto the room and announces a change. retry() and cancel() find a row by its key and
 * pass its job id back to the queue.
 */
#include "features/chat/room_shell/pending_upload_rows.h"

#include "core/media/media_upload_queue.h"
#include "core/rooms/matrix_room_service.h"
#include "features/chat/room_shell/chat_detail_controller.h"

namespace tessaly::features::chat {

using core::PendingMediaMessage;

PendingUploadRows::PendingUploadRows(ChatDetailController& screen) : screen_(screen) {}

core::MediaUploadQueue* PendingUploadRows::queue() const
{
    core::MatrixRoomService* service = screen_.rooms();
    return service ? service->mediaUploadQueue() : nullptr;
}

void PendingUploadRows::rebind()
{
    // Forgetting the queue makes bindQueue() treat even the same one as new and connect it afresh.
    boundQueue_.clear();
    bindQueue();
}

void PendingUploadRows::bindQueue()
{
    core::MediaUploadQueue* current = queue();
    if (current != boundQueue_) {
        // Left connected, the old queue would go on triggering refreshes for this object.
        for (const QMetaObject::Connection& connection : connections_)
            disconnect(connection);
        connections_.clear();
        boundQueue_ = current;
        if (current) {
            connections_.push_back(connect(current, &core::MediaUploadQueue::jobs, this, [this] { onJobs(); }));
            connections_.push_back(connect(current, &core::MediaUploadQueue::closed, this,
                                           &PendingUploadRows::bindQueue, Qt::QueuedConnection));
        }
    }
    // Runs even when the queue is unchanged, since the room may have changed; without a queue it
    // empties the rows.
    onJobs();
}

void PendingUploadRows::onJobs()
{
    std::vector<PendingMediaMessage> next;
    if (core::MediaUploadQueue* bound = boundQueue_.data())
        next = PendingMediaMessage::project(bound->snapshot(), screen_.roomId(), std::nullopt);
    // The jobs signal covers the whole account, so it may leave this room's rows as they were;
    // then the screen is not disturbed.
    if (next == pending_)
        return;
    pending_ = std::move(next);
    Q_EMIT changed();
}

// An unknown key, a missing queue or a row that cannot be retried leaves everything as it is.
void PendingUploadRows::retry(const QString& rowKey)
{
    core::MediaUploadQueue* current = queue();
    for (const PendingMediaMessage& row : pending_)
        if (current && row.localId() == rowKey && row.canRetry())
            current->retry(row.job().id());
}

void PendingUploadRows::cancel(const QString& rowKey)
{
    core::MediaUploadQueue* current = queue();
    for (const PendingMediaMessage& row : pending_)
        if (current && row.localId() == rowKey && row.canCancel())
            current->cancel(row.job().id());
}

} // namespace tessaly::features::chat
