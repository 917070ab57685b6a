/*
 * Covers both ends of a task extraction by an AI: the prompt that describes the wanted JSON, and
 * the parser that turns the answer into a pending task. The two are tied by the member names,
 * which must be the same in the prompt and in parseExtractedTask. Answers without a usable task
 * give nothing, while broken JSON or wrongly typed members raise, so callers have both outcomes to
 * handle.
 */
#include "core/ai/ai_task_extraction.h"

#include <QRegularExpression>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace tessaly::core {
namespace {

// Qt counts Monday as 1 and Sunday as 7, hence the shift by one. The day must be valid, since an
// invalid date reports 0.
QString weekdayName(const QDate& day)
{
    static const char* const names[] = {"Thứ Hai", "Thứ Ba", "Thứ Tư", "Thứ Năm", "Thứ Sáu", "Thứ Bảy", "Chủ Nhật"};
    return QString::fromUtf8(names[day.dayOfWeek() - 1]);
}

// Pads all but the year to two digits, as in "2025-03-07 09:05 (Thứ Sáu)".
QString timeStamp(const QDateTime& now)
{
    const QDate day = now.date();
    const QTime time = now.time();
    return QString::number(day.year()) + QStringLiteral("-%1-%2 %3:%4 (")
                                             .arg(day.month(), 2, 10, QLatin1Char('0'))
                                             .arg(day.day(), 2, 10, QLatin1Char('0'))
                                             .arg(time.hour(), 2, 10, QLatin1Char('0'))
                                             .arg(time.minute(), 2, 10, QLatin1Char('0'))
           + weekdayName(day) + u')';
}

// Turns "```json {...} ```" into the bare object. The opening pattern is anchored at the very
// start, so the answer has to be trimmed beforehand.
QString withoutFence(QString answer)
{
    if (!answer.startsWith(QLatin1String("```")))
        return answer;
    static const QRegularExpression opening(QStringLiteral(R"(^```(?:json)?\s*)"));
    static const QRegularExpression closing(QStringLiteral(R"(\s*```$)"));
    answer.remove(opening);
    answer.remove(closing);
    return answer;
}

// A member that is a string or null; anything else is a fault of the answer.
std::optional<QString> stringOrNull(const nlohmann::json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return std::nullopt;
    // The exception names the member and the type found, for example: the member "title" is a
    // number, not a string.
    if (!found->is_string())
        throw std::runtime_error(std::string("the member \"") + key + "\" is a " + found->type_name()
                                 + ", not a string");
    return QString::fromStdString(found->get<std::string>());
}

// Text of spaces only comes back as an empty string, not as none; the title check below therefore
// tests for both.
std::optional<QString> trimmedText(const nlohmann::json& object, const char* key)
{
    const std::optional<QString> value = stringOrNull(object, key);
    return value ? std::optional<QString>(value->trimmed()) : std::nullopt;
}

std::optional<QDateTime> dueDateOf(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    // Text that is not an ISO date, such as "tomorrow", costs the task only its due date; it does
    // not raise the way a wrong type does.
    const QDateTime at = QDateTime::fromString(*text, Qt::ISODateWithMs);
    return at.isValid() ? std::optional<QDateTime>(at) : std::nullopt;
}

} // namespace

QString taskExtractionPrompt(const QDateTime& now)
{
    // The current time is part of the prompt because the model is asked to work out relative dates
    // such as "ngày mai" from it.
    return QStringLiteral("Bạn là trợ lý AI thông minh chuyên phân tích hội thoại tiếng Việt để trích xuất Lịch hẹn, "
                          "Nhiệm vụ và Deadline.\n")
           + QStringLiteral("Thời điểm hiện tại: ") + timeStamp(now) + QStringLiteral(".\n\n")
           + QStringLiteral(
               "Yêu cầu phân tích câu chat của người dùng và trả về DUY NHẤT một chuỗi JSON chuẩn có cấu trúc sau:\n"
               "{\n"
               "  \"title\": \"Tên ngắn gọn, súc tích của công việc hoặc lịch hẹn (VD: Họp dự án, Nộp báo cáo tài "
               "chính)\",\n"
               "  \"description\": \"Chi tiết công việc hoặc nội dung cuộc họp nếu có (hoặc null)\",\n"
               "  \"dueDate\": \"Thời hạn theo định dạng ISO 8601 (YYYY-MM-DDTHH:mm:ss) được tính toán chính xác dựa "
               "vào thời điểm hiện tại. Nếu chỉ nói 'ngày mai' mà không nói giờ thì mặc định 09:00 hoặc 17:00 ngày "
               "mai. Nếu không có thời hạn cụ thể thì null\",\n"
               "  \"priority\": \"high\" (nếu gấp, quan trọng, deadline sát) | \"medium\" | \"low\",\n"
               "  \"assigneeName\": \"Tên người được giao việc nếu câu văn có nhắc đến tên ai đó (hoặc null)\"\n"
               "}\n\n"
               "QUAN TRỌNG: CHỈ trả về JSON nguyên bản, không dùng markdown ```json ... ```, không thêm lời chào, "
               "giải thích hay nhận xét nào khác.\n");
}

std::optional<MatrixTask> parseExtractedTask(const QString& answer, const std::optional<QString>& userId,
                                             const QDateTime& now)
{
    const QString reply = withoutFence(answer.trimmed());
    // Cutting from the first opening to the last closing brace drops any chatter around the
    // object: from "Here: {"title":"A"} done" only {"title":"A"} reaches the JSON parser. Without
    // such a pair in that order there is no task.
    const qsizetype open = reply.indexOf(u'{');
    const qsizetype close = reply.lastIndexOf(u'}');
    if (open < 0 || close <= open)
        return std::nullopt;
    const nlohmann::json object = nlohmann::json::parse(reply.mid(open, close - open + 1).toStdString());
    if (!object.is_object())
        throw std::runtime_error("the answer's JSON is not an object");
    const std::optional<QString> title = trimmedText(object, "title");
    // The title is the one required member; all others may be missing or null.
    if (!title || title->isEmpty())
        return std::nullopt;
    MatrixTask task;
    // The id comes from the given time alone, so the same moment gives the same id.
    task.id = QStringLiteral("task_") + QString::number(now.toMSecsSinceEpoch());
    task.eventId = QString();
    task.title = *title;
    task.description = trimmedText(object, "description");
    task.dueDate = dueDateOf(stringOrNull(object, "dueDate"));
    task.priority = taskPriorityFromString(stringOrNull(object, "priority"));
    task.status = TaskStatus::pending;
    task.creatorId = userId.value_or(QString());
    task.creatorName = QStringLiteral("Tôi");
    task.assigneeName = trimmedText(object, "assigneeName");
    task.createdAt = now;
    task.reminderMinutesBefore = 15;
    return task;
}

} // namespace tessaly::core
