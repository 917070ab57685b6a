/*
 * Opens and closes one account's upload queue over a shared transport. `transport` must be set
 * before `open`, which dereferences it unchecked, while `close` accepts an empty queue or
 * transport. The queue's callbacks hold shared references to the transport, so resetting the
 * member does not destroy it under a queue that is still finishing.
 */
#include "core/rooms/media/room_media_uploads.h"

namespace tessaly::core {
namespace {

QCoro::Task<void> disposeAndDelete(std::unique_ptr<MediaUploadQueue> queue)
{
    // The coroutine frame owns the queue, which is therefore destroyed only after this await ends.
    co_await queue->dispose();
}

} // namespace

void RoomMediaUploads::open(MediaUploadJournal& journal, const QString& userId)
{
    std::shared_ptr<MediaUploadTransport> carrier = transport;
    carrier->keepAttachmentsIn(journal, userId);
    MediaUploadQueue::UploadFunction upload = [carrier](MediaUploadJob job, QByteArray bytes,
                                                        MediaUploadProgressCallback progress) {
        return carrier->upload(std::move(job), std::move(bytes), std::move(progress));
    };
    MediaUploadQueue::SendFunction send = [carrier](MediaUploadJob job, QString uri) {
        return carrier->send(std::move(job), std::move(uri));
    };
    queue = std::make_unique<MediaUploadQueue>(journal, std::move(upload), std::move(send), userId);
    owner = userId;
}

void RoomMediaUploads::close()
{
    if (queue)
        disposeAndDelete(std::move(queue));
    owner.clear();
    if (transport)
        transport->dispose();
    transport.reset();
}

} // namespace tessaly::core
