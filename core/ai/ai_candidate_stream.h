#pragma once

#include "core/ai/ai_config.h"
#include "core/ai/direct_ai_message.h"
#include "core/ai/sse_lines.h"

#include <QCoroTask>
#include <QList>
#include <QQueue>
#include <QString>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::platform::http {
class CancelToken;
}

namespace tessaly::core {

class AiDialect;
class AiStreamedResponse;
struct AiHttpRequest;

// Sends a streamed request: resolves with the response head.
using AiStreamSender = std::function<QCoro::Task<std::unique_ptr<AiStreamedResponse>>(AiHttpRequest)>;

// The streamed answer of one candidate, in its provider's dialect, read as
// server-sent events. Nothing is sent before the first next().
class AiCandidateStream {
public:
    AiCandidateStream(AiStreamSender send, AIConfig candidate, QList<DirectAIMessage> messages,
                      std::chrono::milliseconds idleLimit);
    ~AiCandidateStream();

    // The next non-empty piece; none at the body's end or once cancelled.
    // Raises for an error answer, a broken or silent body and error events.
    QCoro::Task<std::optional<QString>> next();
    void cancel();

private:
    QCoro::Task<void> open();
    QCoro::Task<QString> wholeBody();
    void take(const QStringList& lines);

    AiStreamSender send_;
    AIConfig candidate_;
    QList<DirectAIMessage> messages_;
    std::chrono::milliseconds idleLimit_;
    const AiDialect& dialect_;
    std::shared_ptr<platform::http::CancelToken> cancel_;
    std::unique_ptr<AiStreamedResponse> response_;
    SseLineSplitter lines_;
    QQueue<QString> pieces_;
    // An error event, raised once the pieces before it are delivered.
    std::exception_ptr pendingError_;
    bool ended_ = false;
    // The dialect's closing event or "[DONE]" arrived.
    bool complete_ = false;
};

} // namespace tessaly::core
