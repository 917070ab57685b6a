#pragma once

#include "core/ai/ai_http_client.h"
#include "core/ai/ai_user_key.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::core {

class AIUsageService;

// Token counts a provider reported; 0 where it reported none.
struct AIUsageNumbers {
    qint64 input = 0;
    qint64 output = 0;

    bool operator==(const AIUsageNumbers&) const = default;
};

// Relays every request and its response unchanged, and records one usage
// event of the signed-in user per request when its response ends, fails or
// is cancelled (or when the request itself fails).
class AIUsageRecordingClient : public AiHttpClient {
public:
    using Clock = std::function<QDateTime()>;

    // Each left out takes its default: the platform's network client, the
    // process-wide usage log, the session core's signed-in user and the
    // system clock in local time.
    explicit AIUsageRecordingClient(std::shared_ptr<AiHttpClient> inner = nullptr,
                                    AIUsageService* usageService = nullptr, CurrentAIUser currentUserId = {},
                                    Clock clock = {});

    QCoro::Task<std::unique_ptr<AiStreamedResponse>> send(AiHttpRequest request) override;

    static QString providerIdForUrl(const QUrl& url);
    // Empty when the request names no model.
    static QString modelFromRequest(const QUrl& url, const QString& body);
    // Without its runs of 256 or more base64 characters (inline files).
    static QString stripBinary(const QString& text);
    // The largest counts of a one-shot answer or of every event of a stream.
    static AIUsageNumbers parseUsage(const QString& body);

private:
    std::shared_ptr<AiHttpClient> inner_;
    AIUsageService* usageService_;
    CurrentAIUser currentUserId_;
    Clock clock_;
};

} // namespace tessaly::core
