#pragma once

#include <QString>

namespace tessaly::core {

// Where the AI providers are reached, read from the environment so that a
// deployment names its own gateway. The gateway has no built-in address or
// key: without TESSALY_AI_GATEWAY_URL and TESSALY_AI_GATEWAY_KEY both are empty.
class AIEndpointSettings {
public:
    AIEndpointSettings() = delete;

    // The organisation's OpenAI-compatible gateway, ending in "/v1".
    static QString gatewayBaseUrl();
    static QString gatewayKey();
    // The public providers' API roots; each falls back to the provider's own.
    static QString geminiBaseUrl();
    static QString deepseekBaseUrl();
    static QString openaiBaseUrl();
    static QString claudeBaseUrl();
    // The public text-to-image service of illustrations; empty when the deployment uses none.
    static QString textToImageBaseUrl();
};

} // namespace tessaly::core
