#include "core/ai/gemini_dialect.h"

#include "core/ai/ai_image_payload.h"
#include "core/ai/ai_request_error.h"

namespace tessaly::core {
namespace {

QString fileMediaType(const QString& file)
{
    if (file.startsWith(QLatin1String("data:"))) {
        const qsizetype end = file.indexOf(u';');
        if (end < 0)
            throw AiPlainError(QStringLiteral("Tệp đính kèm không rõ định dạng nên không gửi được."));
        return file.mid(5, end - 5);
    }
    return file.startsWith(QLatin1String("audio/")) ? QStringLiteral("audio/mp4") : QStringLiteral("application/pdf");
}

AiJson inlineData(const QString& mediaType, const QString& data)
{
    return {{"inline_data", {{"mime_type", jsonText(mediaType)}, {"data", jsonText(data)}}}};
}

AiJson contents(const QList<DirectAIMessage>& messages)
{
    AiJson list = AiJson::array();
    for (const DirectAIMessage& message : messages) {
        AiJson parts = AiJson::array();
        if (!message.content.isEmpty())
            parts.push_back({{"text", jsonText(message.content)}});
        for (const QString& image : message.images.value_or(QStringList()))
            parts.push_back(inlineData(imageMediaType(image), dataUriPayload(image)));
        for (const QString& file : message.files.value_or(QStringList()))
            parts.push_back(inlineData(fileMediaType(file), dataUriPayload(file)));
        if (!parts.empty())
            list.push_back({{"role", message.role == QLatin1String("assistant") ? "model" : "user"}, {"parts", parts}});
    }
    return list;
}

} // namespace

QString extractGeminiText(const AiJson& response)
{
    if (!response.is_object())
        return {};
    const auto candidates = response.find("candidates");
    if (candidates == response.end() || !candidates->is_array() || candidates->empty()
        || !candidates->front().is_object())
        return {};
    const AiJson& first = candidates->front();
    const auto content = first.find("content");
    if (content == first.end() || !content->is_object())
        return {};
    const auto parts = content->find("parts");
    if (parts == content->end() || !parts->is_array())
        return {};
    QString text;
    for (const AiJson& part : *parts) {
        if (!part.is_object() || part.value("thought", AiJson()) == AiJson(true))
            continue;
        const auto piece = part.find("text");
        if (piece != part.end() && piece->is_string())
            text += QString::fromStdString(piece->get<std::string>());
    }
    return text;
}

AiHttpRequest GeminiDialect::request(const AIConfig& candidate, const QList<DirectAIMessage>& messages,
                                     bool stream) const
{
    const CandidateEndpoint endpoint = candidateEndpoint(candidate);
    const QString url = endpoint.baseUrl + QStringLiteral("/models/") + candidate.effectiveModel().trimmed()
                        + (stream ? QStringLiteral(":streamGenerateContent?alt=sse") : QStringLiteral(":generateContent"));
    AiJson body{{"contents", contents(messages)}};
    if (const QString prompt = candidate.systemPrompt.trimmed(); !prompt.isEmpty())
        body["systemInstruction"] = {{"parts", AiJson::array({{{"text", jsonText(prompt)}}})}};
    body["generationConfig"] = {{"temperature", candidate.temperature}, {"maxOutputTokens", candidate.maxTokens}};
    AiHttpRequest request{.url = QUrl(url), .headers = {{"Content-Type", "application/json"}}, .body = jsonBody(body)};
    if (!endpoint.apiKey.isEmpty())
        request.headers.append({"x-goog-api-key", endpoint.apiKey.toUtf8()});
    return request;
}

QString GeminiDialect::answerOf(const AiJson& body) const
{
    return extractGeminiText(body);
}

std::optional<QString> GeminiDialect::pieceOf(const QString& payload) const
{
    const QString text = extractGeminiText(parsePayload(payload));
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

bool GeminiDialect::endsAnswer(const QString& payload) const
{
    const AiJson event = parsePayload(payload);
    const auto candidates = event.is_object() ? event.find("candidates") : event.end();
    if (candidates == event.end() || !candidates->is_array() || candidates->empty() || !candidates->front().is_object())
        return false;
    const auto reason = candidates->front().find("finishReason");
    return reason != candidates->front().end() && reason->is_string();
}

} // namespace tessaly::core
