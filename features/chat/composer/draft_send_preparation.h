#pragma once

#include "core/stores/encrypted_draft_store.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <chrono>
#include <exception>
#include <functional>
#include <optional>

namespace tessaly::features::chat {

class ComposerDraftSession;

// The draft's part of sending a composer's text: the save in progress ends,
// then the text being sent is captured and made durable, all within a time
// limit. Past the limit the send must not start, and no capture follows.
class DraftSendPreparation {
public:
    static constexpr std::chrono::milliseconds kTimeLimit{30'000};
    // The failure past the limit, with the code "DRAFT_SAVE_PENDING".
    static const QString kPendingText;

    // Throws MessageSendException "DRAFT_SAVE_PENDING" past the limit (the
    // outcome is unknown: a captured draft stays pending in the session) and
    // the draft's own failures (after telling the session nothing was sent).
    // isCurrent is asked before the capture; without a draft nothing waits.
    // sending: the raw text, the reply target and the transaction id it goes under.
    static QCoro::Task<DraftSendPreparation> run(QPointer<ComposerDraftSession> draft, core::TextDraft sending,
                                                 std::function<bool()> isCurrent,
                                                 std::chrono::milliseconds limit = kTimeLimit);

    DraftSendPreparation() = default;
    bool captured() const { return snapshot_.has_value(); }
    // Tells the session how the send ended, without waiting; its failures
    // were reported by the session. Nothing when nothing was captured.
    void finish(bool sent) const;

private:
    DraftSendPreparation(QPointer<ComposerDraftSession> draft, std::optional<core::TextDraft> snapshot)
        : draft_(std::move(draft)), snapshot_(std::move(snapshot))
    {
    }

    QPointer<ComposerDraftSession> draft_;
    std::optional<core::TextDraft> snapshot_;
};

// A composer's text send that failed: it may still go out (pending: not to
// be sent again), or the draft was not saved in time; either way the draft's
// outcome stays open.
struct TextSendFailure {
    bool pending = false;
    bool draftTimedOut = false;

    static TextSendFailure of(const std::exception& error);
    bool outcomeKnown() const { return !pending && !draftTimedOut; }
    // What the composer says: pending, the draft wait, a local echo already
    // seen, else the fallback.
    QString message(bool echoed, const QString& fallback) const;
};

} // namespace tessaly::features::chat
