/*
 * Sends the text or image typed in the pane's thread composer as a reply in the open thread.
 * sendReply copies everything the send depends on into a SendRun before it first suspends, then
 * prepares the draft, calls the room service and settles the draft with the outcome. After each
 * wait, isCurrent decides whether the send may still touch the composer, and unchangedSince
 * whether the input may be cleared. A text send can clear the box as soon as its echo appears; an
 * image send clears it only on completion.
 */
#include "core/rooms/matrix_room_service.h"
#include "features/chat/composer/composer_draft_session.h"
#include "features/chat/composer/draft_send_preparation.h"
#include "features/chat/polls_tasks/room_action.h"
#include "features/home/right_pane/pane_thread_composer.h"

#include <QPointer>
#include <QTimer>

namespace tessaly::features::chat {

namespace {

constexpr int kGuardMs = 4000;
constexpr int kFailureMs = 4000;
constexpr int kScrollDelayMs = 100;

// Two missing intents are equal, and a missing one never equals a present one. After the first
// check both are in the same state, so testing a alone is enough before reading both.
bool sameIntent(const std::optional<core::MediaSendIntent>& a, const std::optional<core::MediaSendIntent>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || (a->generation() == b->generation() && a->client() == b->client() && a->userId() == b->userId());
}

} // namespace

// One send, as it started.
struct PaneThreadComposer::SendRun {
    QString roomId;
    QString rootId;
    int generation = 0;
    std::optional<core::MediaSendIntent> intent;
    // The text exactly as in the box, kept for comparing later; the trimmed text below is what
    // gets sent.
    QString rawText;
    QString text;
    int edits = 0;
    std::optional<QByteArray> imageBytes;
    std::optional<core::MediaSendIntent> imageIntent;
    QString imageName;
    std::optional<QString> replyId;
    // Stays null for an image send, and turns null if the session is destroyed while the send
    // waits.
    QPointer<ComposerDraftSession> draft;
    bool echoed = false;
};

// True while room, thread, composer generation and login are all those of the start. A run without
// an intent is never current.
bool PaneThreadComposer::isCurrent(const SendRun& run) const
{
    return pane_.roomId() == run.roomId && pane_.threadRootId() == run.rootId && generation_ == run.generation &&
           run.intent && intentIsCurrent(*run.intent);
}

// Guards input entered while the send was under way: a differing field means the box no longer
// holds what was sent and must not be cleared.
bool PaneThreadComposer::unchangedSince(const SendRun& run) const
{
    const std::optional<QString> reply = replyTarget_ ? std::optional<QString>(replyTarget_->eventId) : std::nullopt;
    return edits_ == run.edits && text_.text() == run.rawText && imageBytes_ == run.imageBytes &&
           imageName_ == run.imageName && sameIntent(imageIntent_, run.imageIntent) && reply == run.replyId;
}

void PaneThreadComposer::clearAfterSend()
{
    text_.setText(QString());
    imageBytes_.reset();
    imageIntent_.reset();
    imageName_.clear();
    imageRoomId_.clear();
    replyTarget_.reset();
    Q_EMIT changed();
}

void PaneThreadComposer::send()
{
    // The task is not awaited, so sendReply has to report its own failures.
    sendReply(pane_.threadRootId());
}

// rootId is taken by value because a reference could dangle once the coroutine suspends.
QCoro::Task<void> PaneThreadComposer::sendReply(QString rootId)
{
    QPointer<PaneThreadComposer> self(this);
    const QString room = pane_.roomId();
    if (pane_.threadRoomId() != room || pane_.threadRootId() != rootId || (imageBytes_ && imageRoomId_ != room)) {
        Q_EMIT snackBar(QStringLiteral("Luồng không thuộc phòng hiện tại. Vui lòng mở lại luồng."), kGuardMs);
        co_return;
    }
    auto run = std::make_shared<SendRun>();
    // An image is sent under the intent stored with it, not a fresh one, so a login change since
    // then stops the send here.
    run->intent = imageBytes_ ? imageIntent_ : captureIntent(room);
    if (!run->intent || !intentIsCurrent(*run->intent)) {
        Q_EMIT snackBar(QStringLiteral("Phiên đăng nhập đã đổi, tệp chưa được gửi. Hãy chọn lại tệp."), kGuardMs);
        co_return;
    }
    // Text still being composed by an input method is not final yet.
    if (text_.value().isComposing())
        co_return;
    run->roomId = room;
    run->rootId = rootId;
    run->generation = generation_;
    run->rawText = text_.text();
    run->edits = edits_;
    run->text = run->rawText.trimmed();
    // There is no suspension between this test and setting sending_, so a second call cannot slip
    // in between.
    if ((run->text.isEmpty() && !imageBytes_) || sending_)
        co_return;
    sending_ = true;
    Q_EMIT changed();
    run->imageBytes = imageBytes_;
    run->imageIntent = imageIntent_;
    run->imageName = imageName_;
    if (replyTarget_)
        run->replyId = replyTarget_->eventId;
    if (!imageBytes_)
        run->draft = draft_.get();

    std::optional<TextSendFailure> failure;
    DraftSendPreparation prepared;
    try {
        // Shares ownership of the run, so the check stays valid however long the callback is kept.
        std::function<bool()> current = [self, run] { return self && self->isCurrent(*run); };
        auto preparing = DraftSendPreparation::run(run->draft, {run->rawText, run->replyId}, current, draftWait_);
        prepared = co_await std::move(preparing);
        // A composer reset or another room, thread or login already let the send go.
        if (!self || !self->isCurrent(*run))
            co_return;
        core::MatrixRoomService& rooms = joinedRoomService(room);
        if (run->imageBytes) {
            const std::optional<QString> caption = run->text.isEmpty() ? std::nullopt : std::optional<QString>(run->text);
            auto sending = rooms.sendThreadImage(*run->imageBytes, caption,
                                                 run->imageName.isEmpty() ? QStringLiteral("thread_image.jpg")
                                                                          : run->imageName,
                                                 room, rootId);
            co_await std::move(sending);
        } else {
            std::function<void()> onEcho = [self, run] {
                if (run->echoed)
                    return;
                run->echoed = true;
                // Clears at the echo, before the server has answered. If the box held "ok", it is
                // now empty and unchangedSince turns false, so the check after the send leaves a
                // newly typed reply alone.
                if (self && self->isCurrent(*run) && self->unchangedSince(*run))
                    self->clearAfterSend();
            };
            auto sending = rooms.sendThreadReply(room, rootId, run->text, run->replyId, std::move(onEcho));
            co_await std::move(sending);
        }
        if (self && self->isCurrent(*run)) {
            if (self->unchangedSince(*run))
                self->clearAfterSend();
            // Thread and room are checked again when the timer fires, since the user may have
            // moved on within the delay. The timer is dropped if the composer is destroyed.
            QTimer::singleShot(kScrollDelayMs, self.data(), [self, run] {
                if (self && self->pane_.roomId() == run->roomId && self->generation_ == run->generation &&
                    self->pane_.threadRootId() == run->rootId)
                    Q_EMIT self->scrollToEndRequested();
            });
        }
        // Outside the check above, so the draft is settled even when the pane has moved on.
        prepared.finish(true);
    } catch (const std::exception& error) {
        failure = TextSendFailure::of(error);
    }
    if (failure) {
        if (self && self->isCurrent(*run))
            Q_EMIT self->snackBar(
                failure->message(run->echoed, QStringLiteral("Không thể gửi phản hồi. Nội dung được giữ lại.")),
                kFailureMs);
        // The draft is settled as sent or not by whether the echo appeared. With an unknown
        // outcome it is left unsettled.
        if (failure->outcomeKnown())
            prepared.finish(run->echoed);
    }
    // A send that is no longer current leaves sending_ alone, as the flag may by then belong to a
    // newer send.
    if (self && self->isCurrent(*run)) {
        self->sending_ = false;
        Q_EMIT self->changed();
    }
}

} // namespace tessaly::features::chat
