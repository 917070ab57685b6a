#pragma once

#include "tests/core/ai/ai_provider_stand_in.h"
#include "core/ai/ai_request_error.h"
#include "core/ai/direct_ai_client.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/await_task.h"
#include "tests/support/environment_scope.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace tessaly::testing {

// How a streamed answer ended, with everything the listener saw in order
// ("fallback" for the fallback call, the pieces as they are).
struct StreamOutcome {
    QStringList seen;
    std::optional<core::AiRequestException> error;
};

inline StreamOutcome drain(const std::shared_ptr<core::AiChatStream>& stream, QStringList& seen)
{
    StreamOutcome outcome;
    try {
        while (const std::optional<QString> piece = awaitTask(stream->next()))
            seen.append(*piece);
    } catch (const core::AiRequestException& error) {
        outcome.error = error;
    }
    outcome.seen = seen;
    return outcome;
}

// The roles and texts of the chat messages a request carried, in order.
inline nlohmann::ordered_json sentChatMessages(const StandInRequest& request)
{
    const nlohmann::ordered_json body = request.json();
    nlohmann::ordered_json sent = nlohmann::ordered_json::array();
    for (const auto& message : body["messages"])
        sent.push_back({{"role", message["role"]}, {"content", message["content"]}});
    return sent;
}

// One stand-in per suite; every test starts with an empty script and a
// client whose limits leave every failure to the stand-in. The gateway is
// the stand-in's "/gw/v1" with the key "gw-test-key".
class AiStandInSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { standIn_ = new AiProviderStandIn; }
    static void TearDownTestSuite()
    {
        delete standIn_;
        standIn_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(standIn_->started()) << "the AI stand-in did not start";
        standIn_->reset();
        client.requestTimeout = kAwaitCeiling;
        client.streamOpenTimeout = kAwaitCeiling;
        client.streamIdleTimeout = kAwaitCeiling;
    }

    AiProviderStandIn& standIn() { return *standIn_; }
    QString url(const QString& path) const { return standIn_->url(path); }

    EnvironmentScope gatewayUrl{"TESSALY_AI_GATEWAY_URL", standIn_->url(QStringLiteral("/gw/v1")).toUtf8()};
    EnvironmentScope gatewayKey{"TESSALY_AI_GATEWAY_KEY", "gw-test-key"};
    core::DirectAIClient client{std::make_shared<core::NetworkAiHttpClient>()};

private:
    static inline AiProviderStandIn* standIn_ = nullptr;
};

// The suite with the configurations and reads the client tests share.
class AiStandInTest : public AiStandInSuite {
protected:
    // A provider at a path of the stand-in, answering alone.
    core::AIConfig provider(core::AIProvider kind, const QString& path, const QString& key = QStringLiteral("sk-test"))
    {
        core::AIConfig config;
        config.provider = kind;
        config.apiKey = key;
        config.baseUrl = url(path);
        config.model = core::defaultModel(kind);
        config.systemPrompt.clear();
        config.enableAutoFallback = false;
        return config;
    }

    static QList<core::DirectAIMessage> question(const QString& text = QStringLiteral("Xin chào"))
    {
        return {core::DirectAIMessage{.role = QStringLiteral("user"), .content = text}};
    }

    // The text chat fails with, or none when it answers.
    std::optional<QString> chatFailure(const core::AIConfig& config)
    {
        try {
            awaitTask(client.chat(config, question()));
            return std::nullopt;
        } catch (const core::AiRequestException& error) {
            return error.message();
        }
    }

    StreamOutcome stream(const core::AIConfig& config, const QList<core::DirectAIMessage>& messages = question())
    {
        auto seen = std::make_shared<QStringList>();
        auto stream = client.chatStream(config, messages, [seen](const core::AIConfig&, const core::AIConfig&) {
            seen->append(QStringLiteral("fallback"));
        });
        return drain(stream, *seen);
    }

};

} // namespace tessaly::testing
