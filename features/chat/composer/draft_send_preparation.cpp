/*
 * Races the draft's capture and save against a timer, both opening the same gate. run() starts
 * prepare(), waits on the gate and then reads the shared step to tell a timeout, an error and a
 * capture apart. The result of the send comes back through finish(), which hands the captured
 * draft to the session.
 */
#include "features/chat/composer/draft_send_preparation.h"

#include "core/rooms/sending/message_send_exception.h"
#include "features/chat/composer/completion_gate.h"
#include "features/chat/composer/composer_draft_session.h"

#include <QTimer>
#include <exception>
#include <memory>

namespace tessaly::features::chat {

namespace {

// Shared by the waiting send and the draft work that may outlive its limit.
struct DraftStep {
    std::shared_ptr<CompletionGate> done = std::make_shared<CompletionGate>();
    bool timedOut = false;
    std::optional<core::TextDraft> snapshot;
    std::exception_ptr error;
};

QCoro::Task<void> prepare(QPointer<ComposerDraftSession> draft, core::TextDraft sending,
                          std::function<bool()> isCurrent, std::shared_ptr<DraftStep> step)
{
    try {
        if (draft) {
            auto saving = draft->pendingSave();
            co_await std::move(saving);
        }
        // Checked again after the wait: with a 30 s limit and an earlier save lasting 31 s, the
        // timer has set timedOut and the capture is skipped.
        if (!step->timedOut && draft && isCurrent()) {
            step->snapshot =
                draft->captureSendSnapshot(sending.text, sending.replyEventId, sending.sendTransactionId);
            auto saving = draft->pendingSave();
            co_await std::move(saving);
        }
    } catch (...) {
        step->error = std::current_exception();
    }
    // Opens after an error too, or run() would wait until the limit; after a timeout this second
    // open() does nothing.
    step->done->open();
}

QCoro::Task<void> finishQuietly(QPointer<ComposerDraftSession> draft, core::TextDraft snapshot, bool sent)
{
    if (!draft)
        co_return;
    try {
        auto finishing = draft->finishSend(std::move(snapshot), sent);
        co_await std::move(finishing);
    } catch (const std::exception&) {
    }
}

} // namespace

const QString DraftSendPreparation::kPendingText =
    QStringLiteral("Bản nháp đang được lưu; chưa bắt đầu gửi. Vui lòng chờ rồi thử lại.");

QCoro::Task<DraftSendPreparation> DraftSendPreparation::run(QPointer<ComposerDraftSession> draft,
                                                            core::TextDraft sending, std::function<bool()> isCurrent,
                                                            std::chrono::milliseconds limit)
{
    auto step = std::make_shared<DraftStep>();
    QTimer::singleShot(limit, step->done.get(), [step] {
        if (!step->done->isOpen()) {
            step->timedOut = true;
            step->done->open();
        }
    });
    // Not awaited: a QCoro task starts at once and goes on after its handle is dropped, so the
    // wait below can end at the limit.
    prepare(draft, std::move(sending), std::move(isCurrent), step);
    co_await CompletionGate::wait(step->done);
    if (step->timedOut)
        throw core::MessageSendException(kPendingText, QStringLiteral("DRAFT_SAVE_PENDING"));
    DraftSendPreparation prepared(draft, step->snapshot);
    if (step->error) {
        // Does nothing when the capture itself failed, since there is no snapshot yet.
        prepared.finish(false);
        std::rethrow_exception(step->error);
    }
    co_return prepared;
}

void DraftSendPreparation::finish(bool sent) const
{
    if (snapshot_)
        finishQuietly(draft_, *snapshot_, sent);
}

TextSendFailure TextSendFailure::of(const std::exception& error)
{
    const auto* send = dynamic_cast<const core::MessageSendException*>(&error);
    // Other errors leave both flags false, which counts as a known outcome.
    if (!send)
        return {};
    return {.pending = send->code() == QLatin1String("SEND_TIMEOUT") || send->code() == QLatin1String("SEND_PENDING"),
            .draftTimedOut = send->code() == QLatin1String("DRAFT_SAVE_PENDING")};
}

QString TextSendFailure::message(bool echoed, const QString& fallback) const
{
    // Pending outranks the local echo, whose text invites a resend.
    if (pending)
        return QStringLiteral("Tin nhắn đang được xử lý; vui lòng chờ xác nhận, không gửi lại.");
    if (draftTimedOut)
        return DraftSendPreparation::kPendingText;
    if (echoed)
        return QStringLiteral("Tin nhắn chưa gửi được — bấm Gửi lại trên tin");
    return fallback;
}

} // namespace tessaly::features::chat
