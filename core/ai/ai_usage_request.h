#pragma once

#include "core/ai/ai_usage_collector.h"
#include "core/ai/ai_usage_event.h"
#include "core/ai/ai_usage_recording_client.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>

namespace tessaly::core {

struct AiHttpRequest;

// One request on its way through the usage recording, from its sending until
// its one event is recorded.
class AIUsageRequest {
public:
    AIUsageRequest(const AiHttpRequest& request, QString userId, AIFeature feature, AIUsageService& usageService,
                   AIUsageRecordingClient::Clock clock);

    // The request never got a response.
    void failedToSend(const std::exception_ptr& error);
    void responded(int status, const QByteArray& contentType);
    void received(const QByteArray& chunk) { collector_->add(chunk); }
    // Only the first end is recorded: a cancel after the body's end adds nothing.
    void finishOnce(AIUsageOutcome outcome, const std::optional<QString>& errorText = std::nullopt);

    static constexpr qsizetype kSnippetLength = 160;

private:
    void finish(AIUsageOutcome outcome, std::optional<int> statusCode, std::optional<QString> errorSnippet,
                std::optional<AIUsageNumbers> usage, qint64 outputChars);
    // Trimmed, without the request's keys, cut to 160 characters and "…".
    QString snippet(const QString& text) const;

    QString userId_;
    AIFeature feature_;
    AIUsageService& usageService_;
    AIUsageRecordingClient::Clock clock_;
    QDateTime startedAt_;
    QString provider_;
    QString model_;
    qint64 estimatedInput_ = 0;
    // The keys the request carried, never to be written into an event.
    QStringList secrets_;
    int status_ = 0;
    bool ok_ = false;
    std::optional<AIUsageResponseCollector> collector_;
    bool finished_ = false;
};

} // namespace tessaly::core
