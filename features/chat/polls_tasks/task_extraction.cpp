/*
 * Turns a chat message into a pending task by asking an AI model for JSON and reading its reply.
 * The coroutine at the end drives the flow: it builds the system prompt, collects the streamed
 * answer under a deadline, then hands the whole text to the parser. Prompt and parser belong
 * together, since the JSON keys named in the one are the keys read by the other. A single time
 * value feeds both, so relative dates and the task's creation time share one clock reading.
 */
#include "features/chat/polls_tasks/task_extraction.h"

#include "core/services/app_log_service.h"
#include "core/utils/json_fields.h"
#include "features/chat/media_ai/direct_ai_client.h"

#include <QRegularExpression>
#include <QTimer>
#include <chrono>

namespace tessaly::features::chat {
namespace {

using namespace std::chrono_literals;

constexpr auto kExtractionTimeout = 25s;

// Qt numbers the days 1 for Monday to 7 for Sunday, hence the minus one: a Sunday reads names[6],
// "Chủ Nhật". The day must be valid, because Qt gives 0 for an invalid date.
QString vietnameseWeekday(const QDate& day)
{
    static const char* const names[] = {"Thứ Hai", "Thứ Ba", "Thứ Tư", "Thứ Năm", "Thứ Sáu", "Thứ Bảy", "Chủ Nhật"};
    return QString::fromUtf8(names[day.dayOfWeek() - 1]);
}

} // namespace

QString taskExtractionPrompt(const QDateTime& now)
{
    return QStringLiteral("Bạn là trợ lý trích xuất công việc. Thời gian hiện tại: ") +
           now.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QStringLiteral(" (") + vietnameseWeekday(now.date()) +
           QStringLiteral("). Đọc tin nhắn và trả về DUY NHẤT một đối tượng JSON thuần (không Markdown, không lời nào "
                          "khác) gồm: \"title\" (tiêu đề ngắn), \"description\" (hoặc null), \"dueDate\" (ngày giờ "
                          "địa phương ISO 8601 tính từ thời gian hiện tại; \"ngày mai\" không có giờ là 09:00 hoặc "
                          "17:00; null khi không có hạn), \"priority\" (\"high\" khi gấp hoặc quan trọng, \"medium\" "
                          "hoặc \"low\") và \"assigneeName\" (hoặc null).");
}

std::optional<core::MatrixTask> parseExtractedTask(const QString& answer, const QString& userId, const QDateTime& now)
{
    // Without the multiline option, ^ and $ match only at the ends of the text, so backticks in
    // the middle of the answer stay.
    static const QRegularExpression fence(QStringLiteral(R"(^\s*```[a-zA-Z]*\s*|\s*```\s*$)"));
    QString text = answer;
    text.remove(fence);
    // Keeps the span from the first opening brace to the last closing one, which drops chatter
    // around the object: 'Here: {"title":"A"} ok' becomes '{"title":"A"}'. A missing or misplaced
    // brace ends in no task.
    const qsizetype open = text.indexOf(u'{');
    const qsizetype close = text.lastIndexOf(u'}');
    if (open < 0 || close <= open)
        return std::nullopt;
    const core::ModelJson json = core::ModelJson::parse(text.mid(open, close - open + 1).toStdString(), nullptr, false);
    if (!json.is_object())
        return std::nullopt;
    const std::optional<QString> title = core::json_fields::nonEmptyText(json, "title");
    if (!title)
        return std::nullopt;
    core::MatrixTask task;
    // The id comes from the given time alone: 1000 ms after the epoch gives "task_1000", and the
    // same time gives the same id again.
    task.id = QStringLiteral("task_") + QString::number(now.toMSecsSinceEpoch());
    task.title = *title;
    task.description = core::json_fields::nonEmptyText(json, "description");
    if (const std::optional<QString> due = core::json_fields::nonEmptyText(json, "dueDate")) {
        // A date that can't be read costs only the due date; the task is still returned. Text
        // without an offset is taken as local time, which is what the prompt asks for.
        const QDateTime at = QDateTime::fromString(*due, Qt::ISODate);
        if (at.isValid())
            task.dueDate = at;
    }
    task.priority = core::taskPriorityFromString(core::json_fields::nonEmptyText(json, "priority"));
    task.creatorId = userId;
    task.creatorName = QStringLiteral("Tôi");
    task.assigneeName = core::json_fields::nonEmptyText(json, "assigneeName");
    task.createdAt = now;
    task.reminderMinutesBefore = 15;
    return task;
}

// The strings are taken by value because the coroutine outlives its caller's expression once it
// suspends. The client is used only before the first co_await; after that the shared stream
// carries the work.
QCoro::Task<std::optional<core::MatrixTask>> extractTaskFromText(DirectAIClient* client, QString userId, QString text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        co_return std::nullopt;
    try {
        // Throwing here sends a missing client through the same logging path as a failed request.
        if (!client)
            throw std::runtime_error("no AI client");
        const QDateTime now = QDateTime::currentDateTime();
        const std::shared_ptr<AiTextStream> stream =
            client->chatStream({{QStringLiteral("system"), taskExtractionPrompt(now), std::nullopt, {}},
                                {QStringLiteral("user"), trimmed, std::nullopt, {}}},
                               AiCandidateChain::withBackups);
        // A cancelled stream ends with what came so far.
        QTimer deadline;
        // One deadline covers the whole answer, not each piece. When it fires, the loop below ends
        // normally and the partial text is still parsed: '{"title":"A"' has no closing brace and
        // gives no task, while an object that was already complete still counts.
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [stream] { stream->cancel(); });
        deadline.start(kExtractionTimeout);
        QString answer;
        // Awaited apart from the test: GCC 12 miscompiles co_await inside a condition.
        for (;;) {
            const std::optional<QString> piece = co_await stream->next();
            if (!piece)
                break;
            answer += *piece;
        }
        co_return parseExtractedTask(answer, userId, now);
    } catch (const std::exception& error) {
        core::AppLogService::debug(QStringLiteral("extractTaskFromText error: ") + QString::fromUtf8(error.what()),
                                   QStringLiteral("AI"));
    }
    co_return std::nullopt;
}

} // namespace tessaly::features::chat
