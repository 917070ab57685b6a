#pragma once

#include "core/ai/ai_dialect.h"

namespace tessaly::core {

// The chat completions API that the gateway, DeepSeek, OpenAI and local servers share.
class OpenAiDialect : public AiDialect {
public:
    AiHttpRequest request(const AIConfig& candidate, const QList<DirectAIMessage>& messages,
                          bool stream) const override;
    QString answerOf(const AiJson& body) const override;
    std::optional<QString> pieceOf(const QString& payload) const override;
    bool endsAnswer(const QString& payload) const override;
};

// The body's token-limit entry: OpenAI's own name for it, "max_tokens" elsewhere.
AiJson openAiTokenLimitFor(const AIConfig& config);

} // namespace tessaly::core
