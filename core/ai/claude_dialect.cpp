/*
 * Writes chat requests in the JSON form of the messages endpoint and reads the answers back, whole
 * or streamed. A whole response goes through extractClaudeText(), while pieceOf() and endsAnswer()
 * parse a stream payload on their own and keep nothing between calls. Refusals and stream errors
 * leave as AiPlainError, so a caller must expect a throw as well as an empty result.
 */
#include "core/ai/claude_dialect.h"

#include "core/ai/ai_answer_body.h"
#include "core/ai/ai_image_payload.h"
#include "core/ai/ai_request_error.h"

namespace tessaly::core {
namespace {

QString refusalText()
{
    return QStringLiteral("Claude từ chối trả lời yêu cầu này vì chính sách an toàn.");
}

// Without images the content is a plain JSON string; with images it is an array of blocks, text
// first. A message with no text and two images yields two image blocks, because an empty text adds
// no block.
AiJson messageContent(const DirectAIMessage& message)
{
    if (!message.images || message.images->isEmpty())
        return jsonText(message.content);
    AiJson blocks = AiJson::array();
    if (!message.content.isEmpty())
        blocks.push_back({{"type", "text"}, {"text", jsonText(message.content)}});
    for (const QString& image : *message.images)
        blocks.push_back({{"type", "image"},
                          {"source", {{"type", "base64"},
                                      {"media_type", jsonText(imageMediaType(image))},
                                      {"data", jsonText(dataUriPayload(image))}}}});
    return blocks;
}

// Qt leaves out a header whose value is null, but sends an empty one.
QByteArray sentEvenEmpty(QByteArray value)
{
    // The literal gives an empty but non-null array, which is what keeps the header in the request
    // when no key is set.
    return value.isNull() ? QByteArray("") : value;
}

// A missing key, a value of another type and an object that is really an array or null all give
// false, since find() then returns end() or the type test fails. Callers can therefore ask about
// optional fields directly.
bool isString(const AiJson& object, const char* key, const char* value)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() && it->get_ref<const std::string&>() == value;
}

// An absent or non-string value gives a null string, and a stored empty string comes back empty,
// so callers test isEmpty().
QString nonEmptyString(const AiJson& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

} // namespace

QString extractClaudeText(const AiJson& response)
{
    if (!response.is_object())
        return {};
    QString text;
    const auto content = response.find("content");
    if (content != response.end() && content->is_array()) {
        for (const AiJson& block : *content) {
            if (block.is_object() && isString(block, "type", "text"))
                text += nonEmptyString(block, "text");
        }
    }
    // The refusal is tested before the collected text is returned, so text that came ahead of a
    // refusal is dropped.
    if (isString(response, "stop_reason", "refusal"))
        throw AiPlainError(refusalText());
    if (!text.isEmpty())
        return text;
    // Reached only without text: an answer cut off by the limit after some words is returned as it
    // stands.
    if (isString(response, "stop_reason", "max_tokens"))
        throw AiPlainError(QStringLiteral("Claude dùng hết giới hạn token trước khi kịp trả lời. Hãy tăng \"Max "
                                          "tokens\" trong Cấu hình AI."));
    return {};
}

AiHttpRequest ClaudeDialect::request(const AIConfig& candidate, const QList<DirectAIMessage>& messages,
                                     bool stream) const
{
    const CandidateEndpoint endpoint = candidateEndpoint(candidate);
    AiJson list = AiJson::array();
    // A role other than "assistant", "system" included, is sent as "user"; the configured system
    // prompt travels in its own top-level field instead.
    for (const DirectAIMessage& message : messages)
        list.push_back({{"role", message.role == QLatin1String("assistant") ? "assistant" : "user"},
                        {"content", messageContent(message)}});
    AiJson body{{"model", jsonText(candidate.effectiveModel().trimmed())}, {"messages", list}};
    // A prompt of blanks alone leaves the field out.
    if (const QString prompt = candidate.systemPrompt.trimmed(); !prompt.isEmpty())
        body["system"] = jsonText(prompt);
    body["max_tokens"] = candidate.maxTokens;
    body["stream"] = stream;
    return {.url = endpointUrl(endpoint, QLatin1StringView("/messages")),
            .headers = {{"Content-Type", "application/json"},
                        {"x-api-key", sentEvenEmpty(endpoint.apiKey.toUtf8())},
                        {"anthropic-version", "2026-10-21"}},
            .body = jsonBody(body)};
}

QString ClaudeDialect::answerOf(const AiJson& body) const
{
    return extractClaudeText(body);
}

// Gives text for a non-empty text delta and none for other events, so none means "nothing to
// show", not the end of the answer.
std::optional<QString> ClaudeDialect::pieceOf(const QString& payload) const
{
    const AiJson event = parsePayload(payload);
    if (!event.is_object())
        return std::nullopt;
    const auto delta = event.find("delta");
    const bool hasDelta = delta != event.end() && delta->is_object();
    if (isString(event, "type", "content_block_delta")) {
        if (!hasDelta || !isString(*delta, "type", "text_delta"))
            return std::nullopt;
        const QString text = nonEmptyString(*delta, "text");
        return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    }
    if (isString(event, "type", "error")) {
        const auto error = event.find("error");
        const bool hasMessage = error != event.end() && error->is_object() && error->contains("message")
                                && !error->at("message").is_null();
        // Falls back to the raw payload when the error object has no usable message, so the user's
        // text still carries a cause.
        throw AiPlainError(QStringLiteral("Claude API Error (stream): ")
                           + (hasMessage ? jsonTextForm(error->at("message")) : payload));
    }
    // In a stream the refusal comes as a stop reason, possibly after pieces were already handed
    // out; the throw is what tells the reader that they are void.
    if (isString(event, "type", "message_delta") && hasDelta && isString(*delta, "stop_reason", "refusal"))
        throw AiPlainError(refusalText());
    return std::nullopt;
}

bool ClaudeDialect::endsAnswer(const QString& payload) const
{
    return isString(parsePayload(payload), "type", "message_stop");
}

} // namespace tessaly::core
