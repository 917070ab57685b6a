#pragma once

#include "features/chat/attachments/pending_preview_bytes.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

class QJSEngine;
class QQmlEngine;

namespace tessaly::core {
class MediaUploadQueue;
}

namespace tessaly::features::chat {

// The pictures of the room screens' queued images, shown by their pending
// bubbles until the upload ends. Bubbles find them by their row key, so one
// store serves every room screen of the account's queue; a job's bytes go
// when it leaves the queue, and all go when the queue closes.
class PendingUploadPreviews : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Changes whenever a picture is kept or dropped.
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    static PendingUploadPreviews& instance();
    static PendingUploadPreviews* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    int revision() const { return revision_; }
    // Keeps an admitted job's picture within the store's limits; false when not kept.
    bool remember(core::MediaUploadQueue* queue, const QString& jobId, const QByteArray& bytes, bool isImage);
    std::optional<QByteArray> bytesFor(const QString& jobId) const { return bytes_.bytesFor(jobId); }
    std::size_t size() const { return bytes_.size(); }
    // An image source for a pending row's key; empty without a picture.
    Q_INVOKABLE QString sourceFor(const QString& rowKey) const;

Q_SIGNALS:
    void changed();

private:
    PendingUploadPreviews() = default;
    void follow(core::MediaUploadQueue* queue);
    void onQueueEnded();
    void bump();

    PendingPreviewBytes bytes_;
    QPointer<core::MediaUploadQueue> queue_;
    std::vector<QMetaObject::Connection> subscription_;
    int revision_ = 0;
};

} // namespace tessaly::features::chat
