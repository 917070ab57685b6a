#pragma once

#include "core/veska/model_json.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace tessaly::core {

// The feature of the app that asked for an AI request; the order is fixed.
enum class AIFeature {
    assistant,
    compose,
    summary,
    chatTools,
    social,
    imageGeneration,
    imageEdit,
    imageCaption,
    connectionTest,
    other,
};
enum class AIUsageOutcome { success, error, cancelled };

QString aiFeatureName(AIFeature feature);
QString aiUsageOutcomeName(AIUsageOutcome outcome);

// One AI request as the usage log keeps it.
struct AIUsageEvent {
    QDateTime at;
    QString provider;
    QString model;
    AIFeature feature = AIFeature::other;
    AIUsageOutcome outcome = AIUsageOutcome::success;
    qint64 inputTokens = 0;
    qint64 outputTokens = 0;
    // The provider reported no token count.
    bool estimated = true;
    qint64 latencyMs = 0;
    // None when no response arrived.
    std::optional<int> statusCode;
    std::optional<QString> errorSnippet;

    ModelJson toJson() const;
    // None for a stored entry that is no valid event.
    static std::optional<AIUsageEvent> tryParse(const ModelJson& json);

    bool operator==(const AIUsageEvent&) const = default;
};

} // namespace tessaly::core
