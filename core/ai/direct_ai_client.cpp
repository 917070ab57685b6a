/*
 * Sends chat requests and turns their failures into text for the user. chat() walks the candidate
 * chain through executeSingleChat(), which has the provider's dialect build the request, sends it
 * with post() and lets the same dialect read the body. Streams take another path: chatStream()
 * hands AiChatStream a callback to send(), which returns the open response instead of a whole one.
 * The timeouts are public members read when a request is made, so changing one affects later
 * requests.
 */
#include "core/ai/direct_ai_client.h"

#include "core/ai/ai_answer_body.h"
#include "core/ai/ai_candidate_chain.h"
#include "core/ai/ai_dialect.h"
#include "core/ai/ai_error_text.h"
#include "core/ai/ai_request_error.h"
#include "core/ai/ai_usage_recording_client.h"
#include "core/ai/ai_usage_scope.h"
#include "core/ai/openai_dialect.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/utils/with_timeout.h"

#include <functional>

namespace tessaly::core {
namespace {

// Takes its arguments by value and writes into a shared holder, because it may still be running
// after post() has given up waiting.
QCoro::Task<void> readWhole(std::shared_ptr<AiHttpClient> client, AiHttpRequest request,
                            std::shared_ptr<AiWholeResponse> into)
{
    // Read before the request is moved away on the next line.
    const std::chrono::milliseconds limit = request.headLimit;
    const std::unique_ptr<AiStreamedResponse> response = co_await client->send(std::move(request));
    into->status = response->status();
    into->contentType = response->header("Content-Type");
    while (true) {
        // The limit starts afresh for each chunk, so it bounds a silence here; the bound on the
        // whole exchange comes from post().
        const std::optional<QByteArray> chunk = co_await response->nextChunk(limit);
        if (!chunk)
            break;
        into->body += *chunk;
    }
}

QList<DirectAIMessage> connectionTestMessages()
{
    return {DirectAIMessage{.role = QStringLiteral("user"), .content = QStringLiteral("Xin chào, hãy trả lời: OK")}};
}

QString connectionTestText(const QString& answer)
{
    if (answer.isEmpty())
        return QStringLiteral("Kết nối thành công!");
    return QStringLiteral("Kết nối thành công! AI phản hồi: \"") + answer + u'"';
}

} // namespace

DirectAIClient& DirectAIClient::instance()
{
    // Held by pointer and not deleted, so no destructor runs at exit while requests may still be
    // using the client.
    static DirectAIClient* const client = new DirectAIClient(std::make_shared<AIUsageRecordingClient>());
    return *client;
}

DirectAIClient::DirectAIClient(std::shared_ptr<AiHttpClient> httpClient) : httpClient_(std::move(httpClient)) {}

QCoro::Task<QString> DirectAIClient::chat(AIConfig config, QList<DirectAIMessage> messages,
                                          AiFallbackHandler onFallback)
{
    // Taken before the first co_await, while the caller's scope is still the current one.
    const AIUsageScope::Context usageContext = AIUsageScope::context();
    const QList<AIConfig> chain = prepareCandidateConfigs(config, messages);
    std::exception_ptr lastError;
    for (qsizetype i = 0; i < chain.size(); ++i) {
        try {
            // Later candidates are asked after a suspension: they get the caller's tag back.
            QCoro::Task<QString> attempt =
                AIUsageScope::within(usageContext, [&] { return executeSingleChat(chain[i], messages); });
            // Awaited outside within(), so the scope covers the start of the attempt and is not
            // held across the suspension.
            QString answer = co_await std::move(attempt);
            // Tells the caller which candidate stepped in, and only once it has answered. With
            // three candidates where the first fails and the second answers, the handler runs
            // once, with config and chain[1]. It runs inside the try, so a throwing handler counts
            // as a failure of that candidate.
            if (i > 0 && onFallback)
                onFallback(config, chain[i]);
            co_return answer;
        } catch (...) {
            lastError = std::current_exception();
        }
        debugConsole(QStringLiteral("AI Provider ") + displayName(chain[i].provider) + QStringLiteral(" failed (")
                     + describeError(lastError) + QStringLiteral("). Attempting fallback..."));
    }
    // The last failure decides the text; the fixed sentence is for an empty chain, where no
    // attempt set lastError.
    throw AiRequestException(lastError ? core::formatErrorFor(lastError)
                                       : QStringLiteral("Tất cả các API AI dự phòng đều không phản hồi."),
                             false);
}

std::shared_ptr<AiChatStream> DirectAIClient::chatStream(AIConfig config, QList<DirectAIMessage> messages,
                                                         AiFallbackHandler onFallback)
{
    // The callback captures this, which is why the client must outlive the stream.
    return std::make_shared<AiChatStream>([this](AiHttpRequest request) { return send(std::move(request)); },
                                          std::move(config), std::move(messages), std::move(onFallback),
                                          streamIdleTimeout);
}

QCoro::Task<QString> DirectAIClient::testConnection(AIConfig config)
{
    QString answer;
    try {
        answer = co_await executeSingleChat(std::move(config), connectionTestMessages());
    } catch (...) {
        // Rewraps the failure so that the caller gets the same user-facing wording as from chat(),
        // with a different exception type.
        throw AiPlainError(core::formatErrorFor(std::current_exception()));
    }
    co_return connectionTestText(answer);
}

QString DirectAIClient::formatErrorFor(const std::exception& error)
{
    return core::formatErrorFor(error);
}

QString DirectAIClient::extractHttpErrorMessage(int status, const QString& body)
{
    return core::extractHttpErrorMessage(status, body);
}

nlohmann::ordered_json DirectAIClient::openAiTokenLimitFor(const AIConfig& config)
{
    return core::openAiTokenLimitFor(config);
}

QCoro::Task<QString> DirectAIClient::executeSingleChat(AIConfig candidate, QList<DirectAIMessage> messages)
{
    // The reference is used again after the co_await, so the dialect must outlive the request.
    const AiDialect& dialect = dialectFor(candidate.provider);
    AiHttpRequest request = dialect.request(candidate, messages, false);
    const AiWholeResponse response = co_await post(std::move(request));
    // Another status, even 201 or 204, is raised as an error. Error bodies are decoded by their
    // declared charset, while an answer has to pass strictUtf8().
    if (response.status != 200)
        throw AiPlainError(core::extractHttpErrorMessage(response.status,
                                                         textInDeclaredCharset(response.body, response.contentType)));
    co_return dialect.answerOf(parseAnswerJson(strictUtf8(response.body)));
}

QCoro::Task<AiWholeResponse> DirectAIClient::post(AiHttpRequest request)
{
    return post(std::move(request), requestTimeout);
}

QCoro::Task<AiWholeResponse> DirectAIClient::post(AiHttpRequest request, std::chrono::milliseconds limit)
{
    // Replaces whatever limit the request carried, so the wait for the head and the wait for a
    // chunk use the same value as the whole exchange.
    request.headLimit = limit;
    auto response = std::make_shared<AiWholeResponse>();
    // The closure holds its own copies of the client pointer, the request and the holder. A
    // response that arrives after the limit is written into the holder, which lives until its last
    // owner lets go, and not into this finished coroutine.
    std::function<QCoro::Task<void>()> work = [client = httpClient_, request, response] {
        return readWhole(client, request, response);
    };
    co_await awaitWithin(std::move(work), limit);
    co_return AiWholeResponse(*response);
}

QCoro::Task<std::unique_ptr<AiStreamedResponse>> DirectAIClient::send(AiHttpRequest request)
{
    // Only the opening is limited here; silence within the body is governed by the limit passed to
    // nextChunk().
    request.headLimit = streamOpenTimeout;
    co_return co_await httpClient_->send(std::move(request));
}

} // namespace tessaly::core
