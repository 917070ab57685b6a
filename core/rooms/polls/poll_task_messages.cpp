/*
 * Turns polls and tasks into JSON objects and into the message bodies that carry them, and words a
 * task's deadline in Vietnamese. A body is built in two steps: pollToJson() or taskToJson() makes
 * the object, then dataText() wraps it with its type and dumps it behind a marker. Unset times are
 * written as null and enum values as fixed words, so the keys of an object stay the same whatever
 * is filled in. The functions keep no state, and taskDeadlineText() takes the current time from
 * its caller.
 */
#include "core/rooms/polls/poll_task_messages.h"

#include "core/veska/json_fields.h"

namespace tessaly::core {

namespace jf = json_fields;

namespace {

// Both branches must have the type ModelJson, hence the explicit null; an unset time keeps its
// key.
ModelJson timeOrNull(const std::optional<QDateTime>& time)
{
    return time ? jf::text(jf::isoText(*time)) : ModelJson(nullptr);
}

// Medium leaves the switch by break, so a value outside the three names is written as "medium"
// too.
const char* priorityName(TaskPriority priority)
{
    switch (priority) {
    case TaskPriority::low:
        return "low";
    case TaskPriority::high:
        return "high";
    case TaskPriority::medium:
        break;
    }
    return "medium";
}

// The dump escapes line breaks inside strings, so the data stays on one line even when a
// description has several.
QString dataText(const char* type, const char* key, ModelJson object)
{
    ModelJson data = ModelJson::object();
    data["type"] = type;
    data[key] = std::move(object);
    return QString::fromStdString(data.dump());
}

} // namespace

ModelJson pollToJson(const MatrixPoll& poll)
{
    // Starts as an array, so a poll without options is written as [] and not as null.
    ModelJson options = ModelJson::array();
    for (const PollOption& option : poll.options)
        options.push_back({{"id", jf::text(option.id)},
                           {"text", jf::text(option.text)},
                           {"voterIds", jf::textArray(option.voterIds)},
                           {"voterNames", jf::textArray(option.voterNames)}});
    return {{"id", jf::text(poll.id)},
            {"eventId", jf::text(poll.eventId)},
            {"question", jf::text(poll.question)},
            {"options", options},
            {"maxSelections", poll.maxSelections},
            {"isAnonymous", poll.isAnonymous},
            {"endsAt", timeOrNull(poll.endsAt)},
            {"creatorId", jf::text(poll.creatorId)},
            {"creatorName", jf::text(poll.creatorName)},
            {"isClosed", poll.isClosed},
            {"createdAt", jf::text(jf::isoText(poll.createdAt))}};
}

ModelJson taskNoteToJson(const TaskNote& note)
{
    return {{"id", jf::text(note.id)},
            {"authorId", jf::text(note.authorId)},
            {"authorName", jf::text(note.authorName)},
            {"text", jf::text(note.text)},
            {"createdAt", jf::text(jf::isoText(note.createdAt))}};
}

// taskToJson() writes these words into messages, so changing one changes the message format.
// Pending is also the result for a value outside the four names.
QString taskStatusName(TaskStatus status)
{
    switch (status) {
    case TaskStatus::inProgress:
        return QStringLiteral("inProgress");
    case TaskStatus::completed:
        return QStringLiteral("completed");
    case TaskStatus::cancelled:
        return QStringLiteral("cancelled");
    case TaskStatus::pending:
        break;
    }
    return QStringLiteral("pending");
}

ModelJson taskToJson(const MatrixTask& task)
{
    ModelJson notes = ModelJson::array();
    for (const TaskNote& note : task.notes)
        notes.push_back(taskNoteToJson(note));
    // An empty assigneeId is written as null, not as an empty string.
    const std::optional<QString> assignee =
        task.assigneeId.isEmpty() ? std::nullopt : std::optional<QString>(task.assigneeId);
    return {{"id", jf::text(task.id)},
            {"eventId", jf::text(task.eventId)},
            {"roomId", jf::textOrNull(task.roomId)},
            {"title", jf::text(task.title)},
            {"description", jf::textOrNull(task.description)},
            {"dueDate", timeOrNull(task.dueDate)},
            {"priority", priorityName(task.priority)},
            {"status", jf::text(taskStatusName(task.status))},
            {"creatorId", jf::text(task.creatorId)},
            {"creatorName", jf::text(task.creatorName)},
            {"assigneeId", jf::textOrNull(assignee)},
            {"assigneeName", jf::textOrNull(task.assigneeName)},
            {"completedAt", timeOrNull(task.completedAt)},
            {"completedBy", jf::textOrNull(task.completedBy)},
            {"createdAt", jf::text(jf::isoText(task.createdAt))},
            {"reminderMinutesBefore", task.reminderMinutesBefore},
            {"notes", notes}};
}

QString pollMessageBody(const MatrixPoll& poll)
{
    return QStringLiteral("📊 [POLL_DATA]: ") + dataText("poll", "poll", pollToJson(poll));
}

QString taskMessageBody(const MatrixTask& task)
{
    QString body = QStringLiteral("📋 [NHIỆM VỤ]: ") + task.title;
    body += QStringLiteral("\n⏰ Hạn chót: ");
    body += task.dueDate ? task.dueDate->toString(QStringLiteral("HH:mm dd/MM/yyyy")) : QStringLiteral("Không có hạn chót");
    body += QStringLiteral("\n👤 Người thực hiện: ");
    // An unset name and an empty one both give the group wording, so the dereference runs only
    // when there is a name.
    body += task.assigneeName.value_or(QString()).isEmpty() ? QStringLiteral("Cả nhóm") : *task.assigneeName;
    // The data comes last and on its own line, after the lines meant for people.
    body += QStringLiteral("\n[TASK_DATA]: ") + dataText("task", "task", taskToJson(task));
    return body;
}

QString relayMessageBody(const QString& marker, const ModelJson& object)
{
    return marker + QString::fromStdString(object.dump());
}

QString taskDeadlineText(const MatrixTask& task, const QDateTime& now)
{
    // Checked before the due date, so a completed task is not called overdue once its deadline has
    // passed.
    if (task.status == TaskStatus::completed)
        return task.completedAt ? QStringLiteral("Đã xong lúc ") + task.completedAt->toString(QStringLiteral("HH:mm dd/MM"))
                                : QStringLiteral("Đã hoàn thành");
    if (!task.dueDate)
        return QStringLiteral("Không có thời hạn");
    const QDateTime& due = *task.dueDate;
    const qint64 aheadMs = now.msecsTo(due);
    constexpr qint64 hourMs = 3600 * 1000;
    constexpr qint64 dayMs = 24 * hourMs;
    if (aheadMs < 0) {
        // Whole days are tried before whole hours, and the division drops the rest: 30 hours late
        // gives 1 day, 90 minutes late gives 1 hour, and 59 minutes late reaches the last wording.
        if (const qint64 days = -aheadMs / dayMs; days > 0)
            return QStringLiteral("Quá hạn ") + QString::number(days) + QStringLiteral(" ngày");
        if (const qint64 hours = -aheadMs / hourMs; hours > 0)
            return QStringLiteral("Quá hạn ") + QString::number(hours) + QStringLiteral(" giờ");
        return QStringLiteral("Vừa quá hạn");
    }
    // Past deadlines have returned above, so the same calendar date means now or later today.
    if (due.date() == now.date())
        return QStringLiteral("Hôm nay lúc ") + due.toString(QStringLiteral("HH:mm"));
    const qint64 days = aheadMs / dayMs;
    if (days == 1)
        return QStringLiteral("Ngày mai lúc ") + due.toString(QStringLiteral("HH:mm"));
    // The year is shown from seven full days on; 6 days and 23 hours still count as 6 and take the
    // wording below.
    if (days > 6)
        return due.toString(QStringLiteral("HH:mm dd/MM/yyyy"));
    return QString::number(days) + QStringLiteral(" ngày nữa (") + due.toString(QStringLiteral("HH:mm dd/MM"))
           + QStringLiteral(")");
}

} // namespace tessaly::core
