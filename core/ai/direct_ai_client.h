#pragma once

#include "core/ai/ai_chat_stream.h"
#include "core/ai/ai_config.h"
#include "core/ai/ai_http_client.h"
#include "core/ai/direct_ai_message.h"
#include "core/veska/matrix_task.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace tessaly::core {

// A response read to its end.
struct AiWholeResponse {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// The one client through which every AI chat request of the app goes. It tries
// the candidate chain of the user's configuration until one answers and turns
// every failure into a short text for the user.
class DirectAIClient {
public:
    // The process-wide client, made on first use and never released.
    static DirectAIClient& instance();

    explicit DirectAIClient(std::shared_ptr<AiHttpClient> httpClient);
    DirectAIClient(const DirectAIClient&) = delete;
    DirectAIClient& operator=(const DirectAIClient&) = delete;

    // One one-shot request, from sending until the whole body has arrived.
    std::chrono::milliseconds requestTimeout{std::chrono::seconds(120)};
    // A streamed request, from sending until the response head.
    std::chrono::milliseconds streamOpenTimeout{std::chrono::seconds(120)};
    // The longest silence of a streamed body.
    std::chrono::milliseconds streamIdleTimeout{std::chrono::seconds(60)};
    // The local time task extraction and the illustration service's seed read.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    // The answer, possibly empty. Raises AiRequestException.
    QCoro::Task<QString> chat(AIConfig config, QList<DirectAIMessage> messages, AiFallbackHandler onFallback = {});
    // The answer piece by piece; nothing is sent before its first next().
    // The stream needs this client for as long as it is read.
    std::shared_ptr<AiChatStream> chatStream(AIConfig config, QList<DirectAIMessage> messages,
                                             AiFallbackHandler onFallback = {});
    // A short request to the one configuration, without fallback: the success
    // text, or an AiPlainError with the user's text.
    QCoro::Task<QString> testConnection(AIConfig config);

    // The words of a recording as the configuration's audio model hears
    // them; none for an empty recording, an empty answer or any failure.
    QCoro::Task<std::optional<QString>> transcribeAudio(QByteArray bytes, AIConfig config, QString mimeType);

    // Media and task extraction: each gives none on any failure and never raises.
    // A JPEG, PNG or WEBP from the images endpoint, at the gateway for its model when that belongs there.
    QCoro::Task<std::optional<QByteArray>> generateImage(AIConfig config, QString prompt,
                                                         std::optional<QString> model = std::nullopt,
                                                         int width = 1024, int height = 1024);
    // A birthday card's background from the gateway.
    QCoro::Task<std::optional<QByteArray>> generateCardImageBytes(QString prompt);
    // From the public text-to-image service, its prompt first rewritten by the configured AI.
    QCoro::Task<std::optional<QByteArray>> fetchThirdPartyIllustration(AIConfig config, QString prompt,
                                                                       int width = 1024, int height = 1024);
    // A poster of the text drawn here, as PNG; always an image.
    static QByteArray renderStudioPosterPng(int seed, const QString& text, int width = 1080, int height = 1080);
    // The AI's image, else the public service's, else a poster drawn here.
    QCoro::Task<QByteArray> generateIllustrationBytes(AIConfig config, QString prompt, int width = 1024,
                                                      int height = 1024, int paletteIndex = 0);
    // The text as MP3 from the speech endpoint.
    QCoro::Task<std::optional<QByteArray>> generateSpeech(AIConfig config, QString text);
    // A pending task filled from a chat line; none when the AI finds none.
    QCoro::Task<std::optional<MatrixTask>> extractTaskFromText(AIConfig config, std::optional<QString> userId,
                                                               QString text);

    static QString formatErrorFor(const std::exception& error);
    QString formatError(const std::exception& error) const { return formatErrorFor(error); }
    static QString extractHttpErrorMessage(int status, const QString& body);
    static nlohmann::ordered_json openAiTokenLimitFor(const AIConfig& config);

    // The answer of one candidate, without fallback.
    QCoro::Task<QString> executeSingleChat(AIConfig candidate, QList<DirectAIMessage> messages);
    // Sends and reads the whole response within requestTimeout. A request
    // that runs out of time goes on; its late result is dropped.
    QCoro::Task<AiWholeResponse> post(AiHttpRequest request);
    // The same within the limit.
    QCoro::Task<AiWholeResponse> post(AiHttpRequest request, std::chrono::milliseconds limit);
    // Sends a streamed request; its head within streamOpenTimeout.
    QCoro::Task<std::unique_ptr<AiStreamedResponse>> send(AiHttpRequest request);

private:
    std::shared_ptr<AiHttpClient> httpClient_;
};

} // namespace tessaly::core
