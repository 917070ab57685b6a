#pragma once

#include "core/ai/ai_candidate_stream.h"
#include "core/ai/ai_usage_scope.h"

#include <QCoroTask>
#include <functional>
#include <memory>

namespace tessaly::core {

// Called with the configuration the caller passed and the candidate that
// answers in its place.
using AiFallbackHandler = std::function<void(const AIConfig& configured, const AIConfig& answering)>;

// A streamed chat answer over the candidate chain. It moves on to the next
// candidate only while no text has reached the listener; after that a failure
// ends it with the mid-stream error. Cold: the first next() starts it.
class AiChatStream : public std::enable_shared_from_this<AiChatStream> {
public:
    AiChatStream(AiStreamSender send, AIConfig config, QList<DirectAIMessage> messages, AiFallbackHandler onFallback,
                 std::chrono::milliseconds idleLimit);

    // The next piece of the answer; none once it is complete or cancelled.
    // Raises AiRequestException. One next() at a time.
    QCoro::Task<std::optional<QString>> next();
    // Ends the current request; no further candidate is asked.
    void cancel();

private:
    AiStreamSender send_;
    AIConfig config_;
    QList<DirectAIMessage> messages_;
    AiFallbackHandler onFallback_;
    std::chrono::milliseconds idleLimit_;
    // The usage tag of the work that made the stream, for every request it sends.
    AIUsageScope::Context usageContext_;
    std::optional<QList<AIConfig>> chain_;
    qsizetype index_ = 0;
    std::unique_ptr<AiCandidateStream> current_;
    std::exception_ptr lastError_;
    bool delivered_ = false;
    bool done_ = false;
};

} // namespace tessaly::core
