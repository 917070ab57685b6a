#pragma once

#include "core/veska/model_json.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tessaly::core {

// The organisation's gateway first; the order is fixed.
enum class AIProvider { system, gemini, deepseek, openai, claude, custom };

// Every provider in declaration order.
QList<AIProvider> allAIProviders();
// The name written to JSON and the secure store.
QString providerName(AIProvider provider);
// An unknown name is the gateway.
AIProvider aiProviderFromName(const QString& name);
QString displayName(AIProvider provider);
// A new list on every call.
QStringList suggestedModels(AIProvider provider);
// Without a slash at the end; the gateway's is empty while none is configured.
QString defaultBaseUrl(AIProvider provider);
QString defaultModel(AIProvider provider);
// The provider's default model for one of its retired ids (compared trimmed),
// else the model unchanged.
QString migrateModel(AIProvider provider, const QString& model);

// Models served only by the gateway, whatever the configured provider.
bool isGatewayRoutedModel(const QString& model);

inline constexpr QLatin1StringView kAIDefaultModel{"orvextessaly"};
inline constexpr QLatin1StringView kAIDefaultImageModel{"ag/gemini-3.1-flash-image"};
inline constexpr QLatin1StringView kAIDefaultAudioModel{"ag/gemini-3.8-flash-high"};
inline constexpr QLatin1StringView kAIDefaultTtsModel{"tts-1"};
inline constexpr QLatin1StringView kAIDefaultTtsVoice{"nova"};
QString aiDefaultSystemPrompt();

// Where one request goes and with which key.
struct AIEndpoint {
    QString baseUrl;
    QString apiKey;
    bool operator==(const AIEndpoint&) const = default;
};

struct AIConfig;

// One backup provider of the fallback chain.
struct AIProviderBackup {
    QString id;
    QString name;
    AIProvider provider = AIProvider::system;
    QString apiKey;
    QString baseUrl;
    QString model;
    bool isEnabled = true;

    // The fields copyWith may replace; an unset one is kept.
    struct Changes {
        std::optional<QString> apiKey = std::nullopt;
        std::optional<bool> isEnabled = std::nullopt;
    };

    AIProviderBackup copyWith(const Changes& changes) const;
    ModelJson toJson() const;
    // Throws ModelJsonError for a member of the wrong type.
    static AIProviderBackup fromJson(const ModelJson& json);
    // A candidate with the backup's endpoint and every chat default.
    AIConfig toAIConfig() const;

    bool operator==(const AIProviderBackup&) const = default;
};

// One user's AI configuration. An empty text means "not set".
struct AIConfig {
    AIProvider provider = AIProvider::system;
    QString apiKey;
    QString baseUrl = defaultBaseUrl(AIProvider::system);
    QString model = kAIDefaultModel;
    QString imageModel = kAIDefaultImageModel;
    bool enableVisionAdapter = true;
    QString visionModel = kAIDefaultModel;
    bool enableAudioAdapter = true;
    QString audioModel = kAIDefaultAudioModel;
    QString ttsEngine = QStringLiteral("system");
    QString ttsModel = kAIDefaultTtsModel;
    QString ttsVoice = kAIDefaultTtsVoice;
    double temperature = 0.7;
    int maxTokens = 2048;
    QString systemPrompt = aiDefaultSystemPrompt();
    QString persona = QStringLiteral("Assistant");
    QList<AIProviderBackup> backups;
    bool enableAutoFallback = true;

    // The fields copyWith may replace; an unset one is kept.
    struct Changes {
        std::optional<AIProvider> provider = std::nullopt;
        std::optional<QString> apiKey = std::nullopt;
        std::optional<QString> baseUrl = std::nullopt;
        std::optional<QString> model = std::nullopt;
        std::optional<QString> systemPrompt = std::nullopt;
        std::optional<QList<AIProviderBackup>> backups = std::nullopt;
    };

    // The default configuration with the gateway's key: the chain's last resort.
    static AIConfig gateway();

    AIConfig copyWith(const Changes& changes) const;
    ModelJson toJson() const;
    // Throws ModelJsonError for a member of the wrong type.
    static AIConfig fromJson(const ModelJson& json);

    QString effectiveApiKey() const;
    QString effectiveBaseUrl() const;
    QString effectiveModel() const;
    QString effectiveVisionModel() const;
    QString effectiveAudioModel() const;
    QString effectiveImageModel() const;
    QString effectiveTtsModel() const;
    QString effectiveTtsVoice() const;
    bool isAiTts() const;
    bool isConfigured() const;

    // Media requests and the adapters go to the gateway for a gateway-routed
    // model or the gateway provider, else to this configuration's endpoint.
    bool takesGatewayRoute(const QString& requestModel) const;
    AIEndpoint endpointFor(const QString& requestModel) const;

    bool operator==(const AIConfig&) const = default;
};

} // namespace tessaly::core
