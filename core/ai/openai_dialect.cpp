#include "core/ai/openai_dialect.h"

#include "core/ai/ai_image_payload.h"

#include <algorithm>
#include <stdexcept>

namespace tessaly::core {
namespace {

bool hasAny(const std::optional<QStringList>& list)
{
    return list && !list->isEmpty();
}

QString fileNameAt(const DirectAIMessage& message, qsizetype index)
{
    if (message.fileNames && index < message.fileNames->size())
        return message.fileNames->at(index);
    return isAudioFile(message.files->at(index)) ? QStringLiteral("audio_record.m4a") : QStringLiteral("tai-lieu.pdf");
}

AiJson contentParts(const DirectAIMessage& message)
{
    AiJson parts = AiJson::array();
    if (!message.content.isEmpty())
        parts.push_back({{"type", "text"}, {"text", jsonText(message.content)}});
    for (const QString& image : message.images.value_or(QStringList()))
        parts.push_back({{"type", "image_url"}, {"image_url", {{"url", jsonText(imageUrlPart(image))}}}});
    for (qsizetype i = 0; message.files && i < message.files->size(); ++i)
        parts.push_back({{"type", "file"},
                         {"file", {{"filename", jsonText(fileNameAt(message, i))},
                                   {"file_data", jsonText(message.files->at(i))}}}});
    return parts;
}

AiJson messageList(const AIConfig& candidate, const QList<DirectAIMessage>& messages)
{
    AiJson list = AiJson::array();
    if (const QString prompt = candidate.systemPrompt.trimmed(); !prompt.isEmpty())
        list.push_back({{"role", "system"}, {"content", jsonText(prompt)}});
    for (const DirectAIMessage& message : messages) {
        const bool plain = !hasAny(message.images) && !hasAny(message.files);
        list.push_back({{"role", jsonText(message.role)},
                        {"content", plain ? jsonText(message.content) : contentParts(message)}});
    }
    return list;
}

[[noreturn]] void malformed(const char* what)
{
    throw std::runtime_error(std::string("FormatException: the chat completion's ") + what + " has another type");
}

} // namespace

AiJson openAiTokenLimitFor(const AIConfig& config)
{
    const char* name = config.provider == AIProvider::openai ? "max_completion_tokens" : "max_tokens";
    return {{name, config.maxTokens}};
}

AiHttpRequest OpenAiDialect::request(const AIConfig& candidate, const QList<DirectAIMessage>& messages,
                                     bool stream) const
{
    const CandidateEndpoint endpoint = candidateEndpoint(candidate);
    AiJson body{{"model", jsonText(candidate.effectiveModel().trimmed())},
                {"messages", messageList(candidate, messages)},
                {"temperature", candidate.temperature}};
    body.update(openAiTokenLimitFor(candidate));
    body["stream"] = stream;
    AiHttpRequest request{.url = endpointUrl(endpoint, QLatin1StringView("/chat/completions")),
                          .headers = {{"Content-Type", "application/json"}},
                          .body = jsonBody(body)};
    if (!endpoint.apiKey.isEmpty())
        request.headers.append({"Authorization", "Bearer " + endpoint.apiKey.toUtf8()});
    return request;
}

QString OpenAiDialect::answerOf(const AiJson& body) const
{
    if (!body.is_object())
        malformed("body");
    const auto choices = body.find("choices");
    if (choices == body.end() || choices->is_null())
        return {};
    if (!choices->is_array())
        malformed("choices");
    if (choices->empty())
        return {};
    const AiJson& first = choices->front();
    if (!first.is_object())
        malformed("choice");
    const auto message = first.find("message");
    if (message == first.end() || message->is_null())
        return {};
    if (!message->is_object())
        malformed("message");
    const auto content = message->find("content");
    if (content == message->end() || content->is_null())
        return {};
    if (!content->is_string())
        malformed("content");
    return QString::fromStdString(content->get<std::string>());
}

std::optional<QString> OpenAiDialect::pieceOf(const QString& payload) const
{
    const AiJson event = parsePayload(payload);
    if (!event.is_object())
        return std::nullopt;
    const auto choices = event.find("choices");
    if (choices == event.end() || !choices->is_array() || choices->empty() || !choices->front().is_object())
        return std::nullopt;
    const auto delta = choices->front().find("delta");
    if (delta == choices->front().end() || !delta->is_object())
        return std::nullopt;
    const auto content = delta->find("content");
    if (content == delta->end() || !content->is_string() || content->get_ref<const std::string&>().empty())
        return std::nullopt;
    return QString::fromStdString(content->get<std::string>());
}

// A choice with its finish reason; "[DONE]" after it is not always sent.
bool OpenAiDialect::endsAnswer(const QString& payload) const
{
    const AiJson event = parsePayload(payload);
    if (!event.is_object())
        return false;
    const auto choices = event.find("choices");
    if (choices == event.end() || !choices->is_array())
        return false;
    return std::any_of(choices->begin(), choices->end(), [](const AiJson& choice) {
        const auto reason = choice.is_object() ? choice.find("finish_reason") : choice.end();
        return reason != choice.end() && reason->is_string() && !reason->get_ref<const std::string&>().empty();
    });
}

} // namespace tessaly::core
