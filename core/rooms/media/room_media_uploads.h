#pragma once

#include "core/media/media_upload_queue.h"
#include "core/media/media_upload_transport.h"

#include <QSet>
#include <QString>
#include <memory>

namespace tessaly::core {

// The signed-in account's upload queue and the transport it runs on. The
// queue holds the transport, so a disposed queue still finishing its job
// never outlives it.
struct RoomMediaUploads {
    std::unique_ptr<MediaUploadQueue> queue;
    QString owner;
    std::shared_ptr<MediaUploadTransport> transport;
    // Accounts whose journal was already restored in this process.
    QSet<QString> restoredOwners;

    // A queue over the transport recording into the journal.
    void open(MediaUploadJournal& journal, const QString& userId);
    // Disposes the queue (deleted once its running job ended) and the transport.
    void close();
};

} // namespace tessaly::core
