#pragma once

#include "features/chat/threads/thread_media_attachment.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::features::chat {

// The one picture or file picked in the thread composer, before it is sent:
// the pickers, the preview's thumbnail and kind, and whether a send may
// clear it afterwards (only when nothing new was picked meanwhile).
class ThreadComposerAttachment : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool present READ present NOTIFY changed)
    Q_PROPERTY(QString fileName READ fileName NOTIFY changed)
    // "image", "video", "audio" or "file".
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    // A cover-cropped picture of an image; empty when it does not decode.
    Q_PROPERTY(QString thumbnail READ thumbnail NOTIFY changed)

public:
    static constexpr int kThumbnailPixels = 100;

    explicit ThreadComposerAttachment(QObject* parent = nullptr);

    bool present() const { return attachment_.has_value(); }
    QString fileName() const { return attachment_ ? attachment_->name : QString(); }
    QString kind() const;
    QString thumbnail() const { return thumbnail_; }
    const std::optional<ThreadMediaAttachment>& attachment() const { return attachment_; }
    // Changes with every pick and every clear.
    int generation() const { return generation_; }

    Q_INVOKABLE void pickImage();
    Q_INVOKABLE void pickFile();
    Q_INVOKABLE void clear();
    // After a send: only the attachment that was sent goes.
    void clearIfStill(int generation);
    // A new pick replaces the previous attachment.
    void set(ThreadMediaAttachment attachment);

Q_SIGNALS:
    void changed();
    void feedback(const QString& text, int durationMs);

private:
    std::optional<ThreadMediaAttachment> attachment_;
    QString thumbnail_;
    int generation_ = 0;
};

} // namespace tessaly::features::chat
