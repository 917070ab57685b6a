#include "core/ai/direct_ai_client.h"

#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/utils/with_timeout.h"

#include <chrono>
#include <functional>

namespace tessaly::core {
namespace {

constexpr std::chrono::seconds kTranscriptionLimit{60};

QList<DirectAIMessage> transcriptionMessages(const QString& recording)
{
    return {
        DirectAIMessage{.role = QStringLiteral("system"),
                        .content = QStringLiteral(
                            "Bạn là chuyên gia chuyển đổi giọng nói sang văn bản tiếng Việt chính xác 100%. Hãy nghe "
                            "tệp âm thanh đính kèm và chép lại toàn bộ lời nói thành văn bản tiếng Việt rõ ràng, đúng "
                            "chính tả, có dấu câu. CHỈ trả về nội dung đã chép, không thêm bất kỳ nhận xét, giải thích "
                            "hay lời mở đầu nào.")},
        DirectAIMessage{.role = QStringLiteral("user"),
                        .content = QStringLiteral("Hãy chép lại âm thanh này thành chữ:"),
                        .files = QStringList{recording},
                        .fileNames = QStringList{QStringLiteral("voice_message.m4a")}},
    };
}

QString recordingUri(const QByteArray& bytes, const QString& mimeType)
{
    return QStringLiteral("data:") + mimeType + QStringLiteral(";base64,") + QString::fromLatin1(bytes.toBase64());
}

void reportFailure(const std::exception_ptr& error)
{
    debugConsole(QStringLiteral("transcribeAudio error: ") + describeError(error));
}

// The configuration with the audio model, at the gateway when that model or the provider belongs there.
AIConfig listenerFor(const AIConfig& config)
{
    AIConfig listener = config;
    listener.model = config.effectiveAudioModel();
    // The listener is the audio model already: its adapter would send the same request twice.
    listener.enableAudioAdapter = false;
    if (config.takesGatewayRoute(listener.model)) {
        const AIEndpoint gateway = config.endpointFor(listener.model);
        listener.provider = AIProvider::system;
        listener.baseUrl = gateway.baseUrl;
        listener.apiKey = gateway.apiKey;
    }
    return listener;
}

} // namespace

QCoro::Task<std::optional<QString>> DirectAIClient::transcribeAudio(QByteArray bytes, AIConfig config,
                                                                    QString mimeType)
{
    if (bytes.isEmpty())
        co_return std::nullopt;
    const QString recording = recordingUri(bytes, mimeType);
    auto answer = std::make_shared<QString>();
    // The whole chat, fallbacks included, within the limit; a late answer is dropped.
    std::function<QCoro::Task<void>()> work = [this, listener = listenerFor(config),
                                               messages = transcriptionMessages(recording), answer]() -> QCoro::Task<void> {
        *answer = co_await chat(listener, messages);
    };
    try {
        co_await awaitWithin(std::move(work), kTranscriptionLimit);
    } catch (...) {
        reportFailure(std::current_exception());
        co_return std::nullopt;
    }
    const QString text = answer->trimmed();
    co_return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace tessaly::core
