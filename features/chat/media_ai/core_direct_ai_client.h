#pragma once

#include "core/ai/ai_config.h"
#include "features/chat/media_ai/direct_ai_client.h"

#include <functional>

namespace tessaly::core {
class DirectAIClient;
}

namespace tessaly::features::chat {

// The chat feature's AI client over the AI subsystem's: every request takes
// the signed-in user's AI configuration.
class CoreDirectAIClient : public DirectAIClient {
public:
    // The configuration a request is sent with.
    using CurrentConfig = std::function<QCoro::Task<core::AIConfig>()>;

    // Over the process's AI client and configuration store.
    CoreDirectAIClient();
    CoreDirectAIClient(core::DirectAIClient& client, CurrentConfig current);

    std::shared_ptr<AiTextStream> chatStream(QList<DirectAIMessage> messages, AiCandidateChain chain) override;
    QCoro::Task<std::optional<QString>> transcribeAudio(QByteArray bytes, QString mimeType,
                                                        AiCandidateChain chain) override;
    QCoro::Task<std::optional<core::MatrixTask>> extractTaskFromText(QString userId, QString text,
                                                                     AiCandidateChain chain) override;

private:
    core::DirectAIClient& client_;
    CurrentConfig current_;
};

} // namespace tessaly::features::chat
