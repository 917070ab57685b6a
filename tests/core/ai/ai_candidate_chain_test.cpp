/*
 * Checks the order in which AI configurations are tried for a message, and the rule that tells
 * text-only models by name. The fixture sets the gateway's address and key through the
 * environment, so the expected gateway entries are known. The chain tests change one configuration
 * step by step and build the chain again after each change, so later checks rest on the values set
 * earlier in the same test.
 */
#include "core/ai/ai_candidate_chain.h"

#include "tests/support/environment_scope.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

// The key is derived from the id, so entries for different backups never compare equal.
AIProviderBackup backup(const QString& id, AIProvider provider, bool enabled = true)
{
    return {.id = id, .name = id, .provider = provider, .apiKey = QStringLiteral("k-") + id, .isEnabled = enabled};
}

QList<DirectAIMessage> withImage()
{
    return {{.role = QStringLiteral("user"), .content = QStringLiteral("?"), .images = QStringList{QStringLiteral("AAAA")}}};
}

// Audio travels as a data URL in files, with images left empty; the type in the URL is what marks
// it as audio.
QList<DirectAIMessage> withAudio()
{
    return {{.role = QStringLiteral("user"),
             .content = QString(),
             .files = QStringList{QStringLiteral("data:audio/m4a;base64,AAAA")}}};
}

class CandidateChainTest : public ::testing::Test {
protected:
    testing::EnvironmentScope gatewayUrl{"TESSALY_AI_GATEWAY_URL", "https://gw.example/v1"};
    testing::EnvironmentScope gatewayKey{"TESSALY_AI_GATEWAY_KEY", "gw-key"};
    const QList<DirectAIMessage> text{{.role = QStringLiteral("user"), .content = QStringLiteral("Xin chào")}};
};

TEST_F(CandidateChainTest, FallbackAddsEnabledBackupsAndTheGatewayAfterAnotherProvider)
{
    AIConfig config;
    config.provider = AIProvider::openai;
    config.apiKey = QStringLiteral("sk");
    config.backups = {backup(QStringLiteral("a"), AIProvider::deepseek),
                      backup(QStringLiteral("off"), AIProvider::claude, false), backup(QStringLiteral("b"), AIProvider::gemini)};

    // The expected order is the primary, then "a" and "b" as listed, then the gateway; "off" is
    // disabled and leaves no gap.
    const QList<AIConfig> chain = prepareCandidateConfigs(config, text);
    EXPECT_EQ(chain, (QList<AIConfig>{config, config.backups[0].toAIConfig(), config.backups[2].toAIConfig(),
                                      AIConfig::gateway()}));

    // The backups are still set here, so the switch alone must cut the chain down to the primary.
    config.enableAutoFallback = false;
    EXPECT_EQ(prepareCandidateConfigs(config, text), QList<AIConfig>{config});

    // The gateway as primary does not come again at the end; a copy of the
    // primary among the backups is tried again.
    AIConfig gateway;
    gateway.backups = {backup(QStringLiteral("same"), AIProvider::system)};
    const QList<AIConfig> gatewayChain = prepareCandidateConfigs(gateway, text);
    // Two entries are the primary and its backup; a third would be the gateway added again. The
    // assertion also guards the index below.
    ASSERT_EQ(gatewayChain.size(), 2);
    EXPECT_EQ(gatewayChain[1].provider, AIProvider::system);
}

TEST_F(CandidateChainTest, AttachmentsPutAnAdapterFirst)
{
    AIConfig config;
    config.provider = AIProvider::openai;
    config.apiKey = QStringLiteral("sk");
    config.baseUrl = QStringLiteral("https://openai.example/v1");
    // A text-only model, so a message with an image cannot go to it as it stands.
    config.model = QStringLiteral("deepseek-r1");
    config.temperature = 0.2;

    // A vision model of the provider's own stays with the provider.
    config.visionModel = QStringLiteral("gpt-4o");
    // Only the first candidate is looked at, since that is where the adapter goes.
    AIConfig vision = prepareCandidateConfigs(config, withImage()).front();
    EXPECT_EQ(vision.model, QStringLiteral("gpt-4o"));
    EXPECT_EQ(vision.provider, AIProvider::openai);
    EXPECT_EQ(vision.baseUrl, config.baseUrl);
    EXPECT_EQ(vision.temperature, 0.2);

    // A gateway-routed one goes to the gateway with its key.
    config.visionModel = QStringLiteral("ag/vision-x");
    // Provider, address and key must change together: the provider's own key is of no use at the
    // gateway.
    vision = prepareCandidateConfigs(config, withImage()).front();
    EXPECT_EQ(vision.provider, AIProvider::system);
    EXPECT_EQ(vision.baseUrl, QStringLiteral("https://gw.example/v1"));
    EXPECT_EQ(vision.apiKey, QStringLiteral("gw-key"));

    // Audio goes to the audio model even when the chat model reads images.
    config.model = QStringLiteral("gpt-4o");
    // The chat model is changed to one that reads images, which shows that this ability does not
    // keep audio with it.
    EXPECT_EQ(prepareCandidateConfigs(config, withAudio()).front().model, config.effectiveAudioModel());
    // A model that reads images needs no vision adapter.
    EXPECT_EQ(prepareCandidateConfigs(config, withImage()).front(), config);
    // With the audio adapter off, audio is judged by the vision rule.
    config.model = QStringLiteral("llama3.2");
    // The model is text-only and a vision model is still set, yet the message holds no image, so
    // the configuration comes first unchanged.
    config.enableAudioAdapter = false;
    EXPECT_EQ(prepareCandidateConfigs(config, withAudio()).front(), config);
}

TEST(TextOnlyModelTest, ModelsThatReadImagesWinOverTextOnlyNames)
{
    // Some names carry both kinds of hint: "llama-3.2-vision" resembles the text-only "llama3.2"
    // but must count as reading images. "DeepSeek-R1" shows that capitals do not matter.
    const std::pair<const char*, bool> cases[] = {
        {"deepseek-chat", true},  {"DeepSeek-R1", true},         {"llama3.2", true},
        {"qwen2.5:7b", true},     {"mistral", true},             {"gemma2", true},
        {"gemini-r1-pro", false}, {"llama-3.2-vision", false},   {"gpt-4o-mini", false},
        {"orvextessaly", false},  {"claude-sonnet-5-5", false},  {"ag/gemini-3.8-flash-high", false},
    };
    for (const auto& [model, textOnly] : cases)
        EXPECT_EQ(isTextOnlyModel(QString::fromLatin1(model)), textOnly) << model;
}

} // namespace
} // namespace tessaly::core
