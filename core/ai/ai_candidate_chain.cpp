/*
 * Builds the ordered list of configurations for one request from its messages and the
 * configuration's switches. At most one adapter, made by adapterFor(), goes in front; the
 * unchanged configuration follows, so it is still tried if the adapter fails.
 */
#include "core/ai/ai_candidate_chain.h"

#include <algorithm>
#include <array>

namespace tessaly::core {
namespace {

bool containsAny(const QString& text, const auto& parts)
{
    return std::any_of(parts.begin(), parts.end(), [&text](QLatin1StringView part) { return text.contains(part); });
}

// Starts from a full copy, so other settings carry over. On the gateway route provider, address
// and key change together, which keeps a key with its own address.
AIConfig adapterFor(const AIConfig& config, const QString& model)
{
    AIConfig adapter = config;
    adapter.model = model;
    if (config.takesGatewayRoute(model)) {
        const AIEndpoint gateway = config.endpointFor(model);
        adapter.provider = AIProvider::system;
        adapter.baseUrl = gateway.baseUrl;
        adapter.apiKey = gateway.apiKey;
    }
    return adapter;
}

} // namespace

bool isTextOnlyModel(const QString& model)
{
    static constexpr std::array<QLatin1StringView, 7> readsImages{
        QLatin1StringView("vision"),        QLatin1StringView("flash"),           QLatin1StringView("gpt-4o"),
        QLatin1StringView("claude-3"),      QLatin1StringView("claude-opus-5"),   QLatin1StringView("claude-sonnet-5"),
        QLatin1StringView("gemini")};
    static constexpr std::array<QLatin1StringView, 6> textOnly{
        QLatin1StringView("deepseek"), QLatin1StringView("llama"), QLatin1StringView("mistral"),
        QLatin1StringView("qwen"),     QLatin1StringView("gemma"), QLatin1StringView("r1")};
    const QString lower = model.toLower();
    // The image list wins: "llama-3.2-vision" matches both lists and is not text-only. A model in
    // neither list is not text-only either, so it gets no vision adapter.
    return !containsAny(lower, readsImages) && containsAny(lower, textOnly);
}

QList<AIConfig> prepareCandidateConfigs(const AIConfig& config, const QList<DirectAIMessage>& messages)
{
    QList<AIConfig> chain;
    // Audio comes first: a request with audio and an image gets only the audio adapter. With that
    // adapter switched off, the image check still runs.
    if (requestHasAudio(messages) && config.enableAudioAdapter)
        chain.append(adapterFor(config, config.effectiveAudioModel()));
    else if (requestHasImageOrDocument(messages) && config.enableVisionAdapter && isTextOnlyModel(config.effectiveModel()))
        chain.append(adapterFor(config, config.effectiveVisionModel()));
    chain.append(config);
    // Without fallback the chain has one entry, or two with an adapter.
    if (!config.enableAutoFallback)
        return chain;
    for (const AIProviderBackup& backup : config.backups) {
        if (backup.isEnabled)
            chain.append(backup.toAIConfig());
    }
    if (config.provider != AIProvider::system)
        chain.append(AIConfig::gateway());
    return chain;
}

} // namespace tessaly::core
