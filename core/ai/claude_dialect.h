#pragma once

#include "core/ai/ai_dialect.h"

namespace tessaly::core {

// The Anthropic messages API.
class ClaudeDialect : public AiDialect {
public:
    AiHttpRequest request(const AIConfig& candidate, const QList<DirectAIMessage>& messages,
                          bool stream) const override;
    QString answerOf(const AiJson& body) const override;
    std::optional<QString> pieceOf(const QString& payload) const override;
    bool endsAnswer(const QString& payload) const override;
};

// The text of a messages response; raises on a refusal and on an answer the
// token limit cut off before any text.
QString extractClaudeText(const AiJson& response);

} // namespace tessaly::core
