/*
 * Asks the AI for short replies to the latest messages and publishes the outcome as one
 * SmartReplyState. generateSuggestions drives it all: it publishes a loading state, loads the
 * configuration, sends the instruction with the prompt, and turns the answer into suggestions or
 * an error text. The work suspends while it waits, so the notifier can be disposed or destroyed
 * before the answer comes, and this is checked before a result is published.
 */
#include "features/ai/models/smart_reply_notifier.h"

#include "core/ai/ai_config_service.h"
#include "core/ai/ai_diagnostics.h"
#include "core/ai/ai_room_privacy.h"
#include "core/ai/direct_ai_client.h"
#include "core/utils/debug_console.h"

#include <QPointer>
#include <nlohmann/json.hpp>

namespace tessaly::features::ai {
namespace {

constexpr qsizetype kContextMessages = 5;
constexpr qsizetype kMaxSuggestions = 3;

// get() returns a string without its JSON quotes; other kinds are shown as JSON text, so the
// number 5 becomes "5".
QString elementText(const nlohmann::json& element)
{
    return element.is_string() ? QString::fromStdString(element.get<std::string>())
                               : QString::fromStdString(element.dump());
}

// Rethrowing recovers the exception's type, so a standard exception gets the client's own wording.
// The pointer must not be null, since std::rethrow_exception requires a real exception.
QString userText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return core::DirectAIClient::formatErrorFor(error);
    } catch (...) {
        return core::aiErrorText(failure);
    }
}

} // namespace

// A client handed in is kept by reference and must outlive the notifier. An empty loader is
// replaced here, because calling an empty std::function throws.
SmartReplyNotifier::SmartReplyNotifier(std::optional<QString> userId, core::DirectAIClient* client,
                                       ConfigLoader loadConfig, QObject* parent)
    : platform::ObservableValue<SmartReplyState>(SmartReplyState{}, parent),
      userId_(std::move(userId)),
      client_(client ? *client : core::DirectAIClient::instance()),
      loadConfig_(loadConfig ? std::move(loadConfig) : [](std::optional<QString> id) {
          return core::AIConfigService::instance().loadConfig(std::move(id));
      })
{
}

QString SmartReplyNotifier::systemInstruction()
{
    return QStringLiteral("Bạn là trợ lý gợi ý câu trả lời nhanh cho ứng dụng chat doanh nghiệp Tessaly@Orvex. "
                          "Dựa vào ngữ cảnh tin nhắn được cung cấp, hãy đưa ra chính xác 3 gợi ý trả lời tự nhiên, "
                          "ngắn gọn (dưới 12 từ mỗi câu), bằng tiếng Việt. Trả về DUY NHẤT một mảng JSON dạng "
                          "[\"gợi ý 1\", \"gợi ý 2\", \"gợi ý 3\"], không kèm markdown hay văn bản giải thích nào khác.");
}

QString SmartReplyNotifier::conversationPrompt(const QList<core::AiMessage>& messages)
{
    QStringList lines;
    // last() requires a count no larger than the list, hence the min: seven messages give the
    // final five, two give both.
    for (const core::AiMessage& message : messages.last(std::min(messages.size(), kContextMessages)))
        lines << (message.role() == QStringLiteral("user") ? QStringLiteral("Tôi") : QStringLiteral("Đối phương"))
                     + QStringLiteral(": ") + message.content();
    return QStringLiteral("Lịch sử cuộc trò chuyện:\n") + lines.join(u'\n');
}

QStringList SmartReplyNotifier::parseSuggestions(const QString& answer)
{
    QString text = answer.trimmed();
    // The longer fence goes first; removing the bare backticks before it would leave the word
    // "json" in front of the array.
    text.remove(QStringLiteral("```json"));
    text.remove(QStringLiteral("```"));
    // With exceptions switched off, malformed text yields a discarded value, which is not an array
    // and so gives an empty list.
    const nlohmann::json parsed = nlohmann::json::parse(text.trimmed().toStdString(), nullptr, false);
    QStringList suggestions;
    if (!parsed.is_array())
        return suggestions;
    for (const nlohmann::json& element : parsed) {
        const QString suggestion = elementText(element).trimmed();
        if (!suggestion.isEmpty())
            suggestions << suggestion;
        // Blank entries do not use up a place: "A", " ", "B", "C", "D" gives A, B and C.
        if (suggestions.size() == kMaxSuggestions)
            break;
    }
    return suggestions;
}

QCoro::Task<void> SmartReplyNotifier::generateSuggestions(QList<core::AiMessage> messages, SmartReplyRoom room)
{
    // The loading state is set before the first suspension, so a second call made meanwhile stops
    // here. Earlier suggestions stay visible during loading.
    if (messages.isEmpty() || value().isLoading || (room.encrypted && !room.consented))
        co_return;
    set(SmartReplyState{.suggestions = value().suggestions, .isLoading = true});
    const QPointer<SmartReplyNotifier> self(this);
    std::exception_ptr failure;
    try {
        core::AIConfig config = co_await loadConfig_(userId_);
        if (room.encrypted)
            config = core::configuredProviderOnly(std::move(config));
        const QList<core::DirectAIMessage> request{
            {.role = QStringLiteral("system"), .content = systemInstruction()},
            {.role = QStringLiteral("user"), .content = conversationPrompt(messages)},
        };
        const QString answer = co_await client_.chat(std::move(config), request);
        // The pointer is tested first, because disposed_ may be read only while the object still
        // exists.
        if (!self || disposed_)
            co_return;
        // An answer without usable suggestions is published as an error. Both outcomes end
        // loading, as isLoading defaults to false.
        const QStringList suggestions = parseSuggestions(answer);
        set(SmartReplyState{.suggestions = suggestions,
                            .error = suggestions.isEmpty()
                                         ? std::optional<QString>(QStringLiteral("AI chưa đưa ra được gợi ý nào."))
                                         : std::nullopt});
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // Logging uses no members, so it works even when the notifier is gone.
    core::debugConsole(QStringLiteral("⚠️ DirectAI SmartReply note: ") + core::aiErrorText(failure));
    if (self && !disposed_)
        set(SmartReplyState{.error = QStringLiteral("Không tạo được gợi ý: ") + userText(failure)});
}

void SmartReplyNotifier::clear()
{
    set(SmartReplyState{});
}

// Only raises the flag; a running request goes on to its end and then finds it.
void SmartReplyNotifier::dispose()
{
    disposed_ = true;
}

} // namespace tessaly::features::ai
