#pragma once

#include "core/ai/ai_config.h"
#include "core/ai/ai_http_client.h"
#include "core/ai/direct_ai_message.h"

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace tessaly::core {

using AiJson = nlohmann::ordered_json;

// Where one candidate's requests go: its base URL without surrounding space
// or trailing slashes, and its key trimmed.
struct CandidateEndpoint {
    QString baseUrl;
    QString apiKey;
};

// Raises when the candidate has no address (the gateway while none is set).
// The gateway's key goes only to the gateway's own address.
CandidateEndpoint candidateEndpoint(const AIConfig& candidate);

// The endpoint's base URL with the path appended, unless it already ends with it.
QUrl endpointUrl(const CandidateEndpoint& endpoint, QLatin1StringView path);

// One provider API's form of a chat request and of its answers.
class AiDialect {
public:
    virtual ~AiDialect() = default;
    // The request for the messages; raises when it cannot be formed.
    virtual AiHttpRequest request(const AIConfig& candidate, const QList<DirectAIMessage>& messages,
                                  bool stream) const = 0;
    // The answer in a one-shot response's JSON; raises for a malformed one.
    virtual QString answerOf(const AiJson& body) const = 0;
    // The text of one stream event's payload, none when it has none; raises
    // for an event that ends the answer with an error.
    virtual std::optional<QString> pieceOf(const QString& payload) const = 0;
    // Whether the stream event's payload closes a complete answer. A body that
    // ends before such an event was cut off, even when the connection closed
    // as if the body were whole.
    virtual bool endsAnswer(const QString& payload) const = 0;
};

// Gemini and Claude speak their own APIs, every other provider the OpenAI one.
const AiDialect& dialectFor(AIProvider provider);

// The JSON body's bytes as they go out.
QByteArray jsonBody(const AiJson& body);
// A stream payload's JSON, or a discarded value when it is none.
AiJson parsePayload(const QString& payload);
inline AiJson jsonText(const QString& text)
{
    return text.toStdString();
}

} // namespace tessaly::core
