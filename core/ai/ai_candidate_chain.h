#pragma once

#include "core/ai/ai_config.h"
#include "core/ai/direct_ai_message.h"

#include <QList>

namespace tessaly::core {

// The configurations a request tries in turn: an adapter for images or audio
// when one applies, the configuration itself, then (with auto fallback) its
// enabled backups and, unless it already is the gateway, the built-in gateway.
QList<AIConfig> prepareCandidateConfigs(const AIConfig& config, const QList<DirectAIMessage>& messages);

// A model that cannot read images or documents.
bool isTextOnlyModel(const QString& model);

} // namespace tessaly::core
