#pragma once

#include "core/ai/ai_dialect.h"

namespace tessaly::core {

// The Gemini content generation API.
class GeminiDialect : public AiDialect {
public:
    AiHttpRequest request(const AIConfig& candidate, const QList<DirectAIMessage>& messages,
                          bool stream) const override;
    QString answerOf(const AiJson& body) const override;
    std::optional<QString> pieceOf(const QString& payload) const override;
    bool endsAnswer(const QString& payload) const override;
};

// The answer text of a response or of one stream event, without thought
// parts; empty when there is none.
QString extractGeminiText(const AiJson& response);

} // namespace tessaly::core
