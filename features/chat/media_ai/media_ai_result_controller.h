/*
 * Exposes one AI answer to QML as read-only properties that share a single change signal. Title
 * and file name are fixed at construction; answer, running and errorText are written by the reader
 * coroutine. QML can only copy or close, and cannot create the object itself.
 */
#pragma once

#include "features/chat/media_ai/media_ai_service.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>
#include <memory>

namespace tessaly::features::chat {

// The state of one open result sheet: the answer so far, whether the
// analysis runs and its error. Closing it cancels the AI stream.
class MediaAiResultController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the media AI sheets")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString fileName READ fileName CONSTANT)
    Q_PROPERTY(QString answer READ answer NOTIFY changed)
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool canCopy READ canCopy NOTIFY changed)

public:
    using SnackBar = std::function<void(const QString&, std::chrono::milliseconds)>;

    MediaAiResultController(MediaAiRequest request, MediaAiService& service, SnackBar snackBar,
                            QObject* parent = nullptr);
    ~MediaAiResultController() override;

    QString title() const { return mediaAiActionTitle(action_); }
    QString fileName() const { return fileName_; }
    QString answer() const { return answer_; }
    bool running() const { return running_; }
    QString errorText() const { return errorText_; }
    bool canCopy() const { return !answer_.isEmpty(); }
    bool isClosed() const { return closed_; }

    // Copies the trimmed answer to the clipboard and says so.
    Q_INVOKABLE void copy();
    // May be called repeatedly; only the first call cancels the stream and emits closed().
    Q_INVOKABLE void close();

Q_SIGNALS:
    void changed();
    void closed();

private:
    // Static, with both arguments held by value: the coroutine can outlive the controller, notices
    // that through self, and keeps the stream alive until its last wait returns.
    static QCoro::Task<void> readAnswer(QPointer<MediaAiResultController> self, std::shared_ptr<AiTextStream> stream);

    MediaAiAction action_;
    QString fileName_;
    // Must hold a callable, since copy() calls it unchecked.
    SnackBar snackBar_;
    // Shared with the running reader, so dropping it here does not destroy a stream still being
    // awaited.
    std::shared_ptr<AiTextStream> stream_;
    QString answer_;
    // True from construction, as the request starts there; it turns false once, when the stream
    // ends while the sheet is open.
    bool running_ = true;
    QString errorText_;
    bool closed_ = false;
};

} // namespace tessaly::features::chat
