#include "core/ai/direct_ai_client.h"

#include "core/ai/ai_task_extraction.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/utils/with_timeout.h"

#include <chrono>
#include <functional>

namespace tessaly::core {
namespace {

constexpr std::chrono::seconds kExtractionLimit{25};

QList<DirectAIMessage> extractionMessages(const QDateTime& now, const QString& text)
{
    return {DirectAIMessage{.role = QStringLiteral("system"), .content = taskExtractionPrompt(now)},
            DirectAIMessage{.role = QStringLiteral("user"), .content = text}};
}

void reportExtractionFailure(const std::exception_ptr& error)
{
    debugConsole(QStringLiteral("extractTaskFromText error: ") + describeError(error));
}

} // namespace

QCoro::Task<std::optional<MatrixTask>> DirectAIClient::extractTaskFromText(AIConfig config,
                                                                           std::optional<QString> userId, QString text)
{
    const QString line = text.trimmed();
    if (line.isEmpty())
        co_return std::nullopt;
    const QDateTime now = clock();
    auto answer = std::make_shared<QString>();
    // The whole chat, fallbacks included, within the limit; a late answer is dropped.
    std::function<QCoro::Task<void>()> work = [this, config, messages = extractionMessages(now, line),
                                               answer]() -> QCoro::Task<void> {
        *answer = co_await chat(config, messages);
    };
    try {
        co_await awaitWithin(std::move(work), kExtractionLimit);
        co_return parseExtractedTask(*answer, userId, now);
    } catch (...) {
        reportExtractionFailure(std::current_exception());
    }
    co_return std::nullopt;
}

} // namespace tessaly::core
