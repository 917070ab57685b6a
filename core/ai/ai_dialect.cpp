/*
 * Settles where a candidate's requests go, with which key and in which provider's format.
 * Addresses are normalised here first, so the gateway comparison and the path joining can rely on
 * a form without trailing slashes.
 */
#include "core/ai/ai_dialect.h"

#include "core/ai/ai_endpoint_settings.h"
#include "core/ai/ai_request_error.h"
#include "core/ai/claude_dialect.h"
#include "core/ai/gemini_dialect.h"
#include "core/ai/openai_dialect.h"

namespace tessaly::core {
namespace {

QString withoutTrailingSlashes(QString url)
{
    url = url.trimmed();
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

} // namespace

CandidateEndpoint candidateEndpoint(const AIConfig& candidate)
{
    CandidateEndpoint endpoint{withoutTrailingSlashes(candidate.effectiveBaseUrl()),
                               candidate.effectiveApiKey().trimmed()};
    if (endpoint.baseUrl.isEmpty())
        throw AiPlainError(QStringLiteral("Máy chủ AI của hệ thống chưa được cấu hình."));
    // A gateway entry stored with another address must not carry the gateway's key there.
    const QString gatewayKey = AIEndpointSettings::gatewayKey().trimmed();
    // Both addresses are normalised alike, so a trailing slash does not count as a difference. On
    // a mismatch the key is cleared and no error is raised.
    if (!gatewayKey.isEmpty() && endpoint.apiKey == gatewayKey
        && endpoint.baseUrl != withoutTrailingSlashes(AIEndpointSettings::gatewayBaseUrl()))
        endpoint.apiKey.clear();
    return endpoint;
}

QUrl endpointUrl(const CandidateEndpoint& endpoint, QLatin1StringView path)
{
    // A base ending in /v1 with the path /messages gives /v1/messages; a base already ending in
    // /v1/messages stays unchanged.
    return QUrl(endpoint.baseUrl.endsWith(path) ? endpoint.baseUrl : endpoint.baseUrl + path);
}

const AiDialect& dialectFor(AIProvider provider)
{
    // Shared by all callers for the life of the program, so dialects must not keep state of a
    // single request.
    static const OpenAiDialect openAi;
    static const ClaudeDialect claude;
    static const GeminiDialect gemini;
    switch (provider) {
    case AIProvider::claude: return claude;
    case AIProvider::gemini: return gemini;
    case AIProvider::system:
    case AIProvider::deepseek:
    case AIProvider::openai:
    case AIProvider::custom: break;
    }
    return openAi;
}

QByteArray jsonBody(const AiJson& body)
{
    return QByteArray::fromStdString(body.dump());
}

AiJson parsePayload(const QString& payload)
{
    // The last argument turns parse exceptions off; callers test the result with is_discarded().
    return AiJson::parse(payload.toStdString(), nullptr, false);
}

} // namespace tessaly::core
