#pragma once

#include "core/media/media_upload_values.h"
#include "core/media/pending_media_message.h"
#include "features/chat/attachments/pending_preview_bytes.h"
#include "features/chat/threads/thread_media_attachment.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tessaly::core {
class MediaUploadQueue;
}

namespace tessaly::features::chat {

// The unfinished uploads of one thread as its view shows them: follows the
// account's upload queue, keeps small previews of the pictures being sent
// and hands cancel and retry to the queue. Owned by the thread view.
class ThreadPendingMediaController : public QObject {
    Q_OBJECT
public:
    using QueueOf = std::function<core::MediaUploadQueue*()>;
    using IsSessionCurrent = std::function<bool()>;

    ThreadPendingMediaController(IsSessionCurrent isSessionCurrent, QueueOf queueOf, QString roomId,
                                 QString threadRootId, QObject* parent = nullptr);
    ~ThreadPendingMediaController() override;

    const QString& roomId() const { return roomId_; }
    const QString& threadRootId() const { return threadRootId_; }
    const std::vector<core::PendingMediaMessage>& pending() const { return pending_; }
    bool hasPending() const { return !pending_.empty(); }

    // Follows the current queue, or shows nothing without one.
    void attach();
    // False once the account's queue was replaced or closed: attach again.
    bool isBoundToCurrentQueue() const;
    // queueClosed when the session or the queue changed during the wait.
    QCoro::Task<core::MediaUploadJournalRejection> enqueue(ThreadMediaAttachment attachment, QString caption,
                                                           std::optional<int> height, std::optional<int> width);
    // The queue decides whether the job may be cancelled or retried.
    QCoro::Task<void> cancel(QString jobId);
    QCoro::Task<void> retry(QString jobId);
    std::optional<QByteArray> previewBytesFor(const QString& jobId) const;
    void dispose();

Q_SIGNALS:
    void pendingChanged();

private:
    void applySnapshot(const QList<core::MediaUploadJob>& jobs);
    void releaseStalePreviewBytes();
    void unbind();
    void onQueueEnded();
    QString nextJobId();

    IsSessionCurrent isSessionCurrent_;
    QueueOf queueOf_;
    QString roomId_;
    QString threadRootId_;
    std::vector<core::PendingMediaMessage> pending_;
    PendingPreviewBytes previewBytes_;
    std::vector<QMetaObject::Connection> subscription_;
    std::optional<QString> boundUserId_;
    bool disposed_ = false;
    int jobCounter_ = 0;
};

} // namespace tessaly::features::chat
