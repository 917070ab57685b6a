#pragma once

#include "core/media/pending_media_message.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace tessaly::core {
class MediaUploadQueue;
}

namespace tessaly::features::chat {

class ChatDetailController;

// The room's uploads still in the account's upload queue, shown as rows of
// the room screen until they are sent, with their retry and cancel.
class PendingUploadRows : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The pending uploads of a ChatDetailController.")

public:
    explicit PendingUploadRows(ChatDetailController& screen);

    const std::vector<core::PendingMediaMessage>& pending() const { return pending_; }

    Q_INVOKABLE void retry(const QString& rowKey);
    Q_INVOKABLE void cancel(const QString& rowKey);

    // The account's upload queue; another account's replaces it, and a queue
    // that closed is let go after the signal, when the room service holds the next.
    void bindQueue();
    // Another room: the queue is bound again for its uploads.
    void rebind();

Q_SIGNALS:
    void changed();

private:
    void onJobs();
    core::MediaUploadQueue* queue() const;

    ChatDetailController& screen_;
    std::vector<QMetaObject::Connection> connections_;
    QPointer<core::MediaUploadQueue> boundQueue_;
    std::vector<core::PendingMediaMessage> pending_;
};

} // namespace tessaly::features::chat
