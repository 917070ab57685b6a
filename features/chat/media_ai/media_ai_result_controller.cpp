/*
 * Feeds the AI stream into the state a result sheet shows. The constructor starts the request and
 * a detached reader, which appends each piece and signals the change until the stream ends or
 * fails. Closing or destroying the controller cancels the stream.
 */
#include "features/chat/media_ai/media_ai_result_controller.h"

#include "core/services/guarded_zone.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace tessaly::features::chat {

using namespace std::chrono_literals;

MediaAiResultController::MediaAiResultController(MediaAiRequest request, MediaAiService& service, SnackBar snackBar,
                                                 QObject* parent)
    : QObject(parent), action_(request.action), fileName_(request.fileName), snackBar_(std::move(snackBar))
{
    // The request is moved away here, so its action and file name had to be copied in the
    // initialiser list.
    stream_ = service.executeStreaming(std::move(request));
    core::spawn(readAnswer(this, stream_));
}

MediaAiResultController::~MediaAiResultController()
{
    stream_->cancel();
}

QCoro::Task<void> MediaAiResultController::readAnswer(QPointer<MediaAiResultController> self,
                                                      std::shared_ptr<AiTextStream> stream)
{
    for (;;) {
        std::optional<QString> piece;
        QString failure;
        try {
            piece = co_await stream->next();
        } catch (const std::exception& error) {
            failure = DirectAIClient::formatErrorFor(error);
        }
        // Checked after every wait, before any member is touched: the controller may be gone or
        // closed by now.
        if (!self || self->closed_)
            co_return;
        if (piece) {
            self->answer_ += *piece;
            Q_EMIT self->changed();
            continue;
        }
        // Reached on completion and on error; failure is empty after a complete answer. Pieces
        // received before an error stay in answer_.
        self->running_ = false;
        self->errorText_ = failure;
        Q_EMIT self->changed();
        co_return;
    }
}

void MediaAiResultController::copy()
{
    const QString text = answer_.trimmed();
    if (text.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(text);
    snackBar_(QStringLiteral("Đã sao chép nội dung vào bộ nhớ tạm"), 2s);
}

void MediaAiResultController::close()
{
    if (closed_)
        return;
    // Set before cancel(), so a reader woken by it sees the closed state and stops without
    // signalling.
    closed_ = true;
    stream_->cancel();
    Q_EMIT closed();
}

} // namespace tessaly::features::chat
