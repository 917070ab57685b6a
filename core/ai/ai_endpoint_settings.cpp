/*
 * Looks up AI service addresses and the gateway key in environment variables at the moment of each
 * call, so nothing is cached here. Every getter goes through setting, and those that pass no
 * fallback return an empty string when their variable is missing.
 */
#include "core/ai/ai_endpoint_settings.h"

namespace tessaly::core {
namespace {

QString setting(const char* name, const QString& fallback = QString())
{
    // Trimming comes before the empty test, so a variable holding only spaces counts as unset and
    // yields the fallback.
    const QString configured = qEnvironmentVariable(name).trimmed();
    return configured.isEmpty() ? fallback : configured;
}

} // namespace

QString AIEndpointSettings::gatewayBaseUrl()
{
    return setting("TESSALY_AI_GATEWAY_URL");
}

QString AIEndpointSettings::gatewayKey()
{
    return setting("TESSALY_AI_GATEWAY_KEY");
}

QString AIEndpointSettings::geminiBaseUrl()
{
    return setting("TESSALY_AI_GEMINI_URL", QStringLiteral("https://generativelanguage.googleapis.com/v1beta"));
}

QString AIEndpointSettings::deepseekBaseUrl()
{
    return setting("TESSALY_AI_DEEPSEEK_URL", QStringLiteral("https://api.deepseek.com/v1"));
}

QString AIEndpointSettings::openaiBaseUrl()
{
    return setting("TESSALY_AI_OPENAI_URL", QStringLiteral("https://api.openai.com/v1"));
}

QString AIEndpointSettings::claudeBaseUrl()
{
    return setting("TESSALY_AI_ANTHROPIC_URL", QStringLiteral("https://api.anthropic.com/v1"));
}

QString AIEndpointSettings::textToImageBaseUrl()
{
    return setting("TESSALY_AI_TEXT_TO_IMAGE_URL");
}

} // namespace tessaly::core
