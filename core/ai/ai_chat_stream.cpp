/*
 * Hands out one answer piece by piece from the first candidate configuration that delivers. next()
 * keeps one AiCandidateStream in current_ between calls; a failure before any piece drops it and
 * advances index_, a later one ends the answer. cancel() shares done_ and current_ with a next()
 * that may still be waiting.
 */
#include "core/ai/ai_chat_stream.h"

#include "core/ai/ai_candidate_chain.h"
#include "core/ai/ai_error_text.h"
#include "core/ai/ai_request_error.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"

namespace tessaly::core {

AiChatStream::AiChatStream(AiStreamSender send, AIConfig config, QList<DirectAIMessage> messages,
                           AiFallbackHandler onFallback, std::chrono::milliseconds idleLimit)
    : send_(std::move(send)), config_(std::move(config)), messages_(std::move(messages)),
      onFallback_(std::move(onFallback)), idleLimit_(idleLimit), usageContext_(AIUsageScope::context())
{
}

QCoro::Task<std::optional<QString>> AiChatStream::next()
{
    // Keeps the object alive across the await, even if the caller drops its last reference
    // meanwhile. The stream must therefore be owned by a shared_ptr.
    const auto keepAlive = shared_from_this();
    if (!chain_)
        chain_ = prepareCandidateConfigs(config_, messages_);
    while (!done_ && index_ < chain_->size()) {
        const AIConfig& candidate = chain_->at(index_);
        if (!current_)
            current_ = std::make_unique<AiCandidateStream>(send_, candidate, messages_, idleLimit_);
        std::exception_ptr failure;
        std::optional<QString> piece;
        try {
            QCoro::Task<std::optional<QString>> step =
                AIUsageScope::within(usageContext_, [this] { return current_->next(); });
            piece = co_await std::move(step);
        } catch (...) {
            failure = std::current_exception();
        }
        // cancel() may have run during the await. Testing done_ before the failure keeps a
        // cancelled request from being logged or starting the next candidate.
        if (done_)
            break;
        if (!failure) {
            // A candidate that ends without an error completes the answer, even if it gave no
            // text.
            if (!piece) {
                done_ = true;
                break;
            }
            // If candidate 0 fails and candidate 1 delivers, the handler runs once, before the
            // first piece is returned; delivered_ blocks it afterwards.
            if (!delivered_ && index_ > 0 && onFallback_)
                onFallback_(config_, candidate);
            delivered_ = true;
            co_return piece;
        }
        const QString name = displayName(candidate.provider);
        debugConsole(QStringLiteral("AI Stream Provider ") + name + QStringLiteral(" failed (") + describeError(failure)
                     + QStringLiteral(")."));
        if (delivered_) {
            done_ = true;
            throw AiRequestException(QStringLiteral("Mất kết nối giữa chừng với ") + name + QStringLiteral(": ")
                                         + formatErrorFor(failure),
                                     true);
        }
        lastError_ = failure;
        current_.reset();
        ++index_;
    }
    if (done_)
        co_return std::nullopt;
    // Set before the throw, so a further next() returns none. lastError_ is null here when the
    // chain was empty.
    done_ = true;
    throw AiRequestException(lastError_ ? formatErrorFor(lastError_)
                                        : QStringLiteral("Tất cả các API AI dự phòng đều gặp sự cố."),
                             false);
}

void AiChatStream::cancel()
{
    // done_ comes first, so a next() resumed by the cancel below already sees it.
    done_ = true;
    if (current_)
        current_->cancel();
}

} // namespace tessaly::core
