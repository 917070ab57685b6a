/*
 * Sends a thread reply from the composer and brings the composer back in step with the outcome.
 * send() turns away empty input and a second send, then starts sendReply(), which records the
 * thread, text, edit count and reply target before its first wait. Text replies go through draft
 * preparation and then the room service, media through enqueueMedia(). After every wait the
 * controller may be gone or show another thread, so the composer is touched only once the recorded
 * state has been compared with the present one.
 */
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/sending/message_send_exception.h"
#include "features/chat/composer/composer_draft_session.h"
#include "features/chat/composer/draft_send_preparation.h"
#include "features/chat/polls_tasks/room_action.h"
#include "features/chat/threads/thread_composer_attachment.h"
#include "features/chat/threads/thread_view_controller.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QPointer>

#include <functional>
#include <stdexcept>

namespace tessaly::features::chat {

using core::MessageSendException;
using core::TimelineMessage;

namespace {

constexpr int kSendFeedbackMs = 4000;

// What a failed send tells the composer; the outcome stays open for a send
// that may still arrive and for a draft that was not written in time.
struct SendFailure {
    QString message;
    bool outcomeKnown = true;
};

// Sorts by exception type and code. SEND_TIMEOUT, SEND_PENDING and DRAFT_SAVE_PENDING leave the
// outcome open; other codes and exception types count as a known failure.
SendFailure describeSendFailure(const std::exception& error)
{
    if (const auto* send = dynamic_cast<const MessageSendException*>(&error)) {
        if (send->code() == QStringLiteral("SEND_TIMEOUT") || send->code() == QStringLiteral("SEND_PENDING"))
            return {QStringLiteral("Tin nhắn đang được xử lý; vui lòng chờ xác nhận, không gửi lại."), false};
        if (send->code() == QStringLiteral("DRAFT_SAVE_PENDING"))
            return {DraftSendPreparation::kPendingText, false};
    }
    return {QStringLiteral("Không thể gửi phản hồi. Nội dung được giữ lại.")};
}

// Inside a handler: a media send's failure in the user's words.
SendFailure describeMediaFailure()
{
    return {widgets::shownError(std::current_exception())};
}

} // namespace

void ThreadViewController::send(const QString& text, ThreadComposerAttachment* attachment)
{
    const QString trimmed = text.trimmed();
    const bool withMedia = attachment && attachment->present();
    if ((trimmed.isEmpty() && !withMedia) || sending_ > 0)
        return;
    // Raised before the coroutine starts, so a second call made during the send returns above. The
    // returned task is dropped; the coroutine keeps running without it.
    ++sending_;
    Q_EMIT changed();
    sendReply(trimmed, replyTarget_, withMedia ? attachment : nullptr);
}

QCoro::Task<void> ThreadViewController::sendReply(QString text, std::optional<TimelineMessage> target,
                                                  QPointer<ThreadComposerAttachment> attachment)
{
    QPointer<ThreadViewController> self(this);
    const QString room = roomId_;
    const QString root = rootEventId_;
    // The untrimmed composer text, since settle() compares it with the composer; the text that is
    // sent is the trimmed one.
    const QString fullText = composer_.text();
    const int edits = composerEdits_;
    const int session = navigationSession_;
    const bool withMedia = !attachment.isNull();
    const int picked = withMedia ? attachment->generation() : 0;
    QPointer<ComposerDraftSession> draft = draft_.get();
    const std::optional<QString> quoted = target ? std::optional<QString>(target->eventId) : std::nullopt;
    // True while the controller lives and still shows the same room, root and session generation
    // as at the start.
    const auto current = [self, room, root, session] {
        return self && self->roomId_ == room && self->rootEventId_ == root && self->sessionGeneration() == session;
    };
    // The composer keeps what was typed or picked while the send ran.
    const auto settle = [self, current, fullText, edits, quoted] {
        if (!current())
            return;
        // Both must match: an edit made during the send keeps the text, even one that ended in the
        // same words.
        if (self->composerEdits_ == edits && self->composer_.text() == fullText)
            self->composer_.setText(QString());
        // Only the target this send started with is cleared. If it quoted A and the user has since
        // picked B, B stays; a send without a target clears none.
        if (self->replyTarget_ && quoted == self->replyTarget_->eventId)
            self->clearReply();
    };
    // Shared with the echo callback, which may run while this coroutine is suspended.
    auto echoed = std::make_shared<bool>(false);
    DraftSendPreparation prepared;
    std::optional<SendFailure> failure;
    try {
        if (withMedia) {
            if (!attachment)
                throw std::runtime_error("the attachment was dropped");
            // Media are never sent as a quote and leave the draft alone.
            auto enqueueing = enqueueMedia(attachment->attachment().value(), text);
            co_await std::move(enqueueing);
            *echoed = true;
        } else {
            auto preparing = DraftSendPreparation::run(draft, {fullText, quoted}, current, draftTimeLimit_);
            prepared = co_await std::move(preparing);
            // The thread may have been switched while the draft was being prepared; throwing here
            // keeps the reply from being sent.
            if (!current())
                throw MessageSendException(QStringLiteral("Không thể gửi phản hồi. Nội dung được giữ lại."),
                                           QStringLiteral("SEND_FAILED"));
            core::MatrixRoomService& rooms = joinedRoomService(room);
            std::function<void()> onEcho = [echoed, settle] {
                *echoed = true;
                // Empties the composer as soon as the echo appears, without waiting for the send
                // to end. The later settle() then finds nothing of this send left to clear.
                settle();
            };
            auto sending = rooms.sendThreadReply(room, root, text, quoted, std::move(onEcho));
            co_await std::move(sending);
            *echoed = true;
        }
    } catch (const std::exception& error) {
        failure = withMedia ? describeMediaFailure() : describeSendFailure(error);
    }
    // An open outcome leaves the preparation unfinished. Otherwise an echoed reply counts as sent
    // even if an error followed: SEND_FAILED after the echo gives finish(true), before it
    // finish(false). This runs before the check of self, so it also happens when the controller is
    // gone.
    if (!failure || failure->outcomeKnown)
        prepared.finish(!failure || *echoed);
    if (!self)
        co_return;
    // Lowered before any check of the thread, because the count belongs to the controller; a
    // switch of threads must not leave it raised.
    --self->sending_;
    Q_EMIT self->changed();
    if (failure) {
        if (current())
            Q_EMIT self->feedback(QStringLiteral("Lỗi gửi phản hồi: ") + failure->message, kSendFeedbackMs,
                                  QStringLiteral("error"));
        co_return;
    }
    // The generation recorded at the start goes along, so a file picked during the send can be
    // told from the one sent.
    if (attachment && current())
        attachment->clearIfStill(picked);
    settle();
    Q_EMIT self->scrollToEndRequested();
}

} // namespace tessaly::features::chat
