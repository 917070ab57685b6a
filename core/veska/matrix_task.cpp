/*
 * Turns tasks into message bodies and back. A body holds a few lines for people to read, then a
 * marker and the task as JSON, which is the part read back. parseFromMessageBody finds that JSON,
 * reads it strictly with fromJson, lays the sender and other event data over it with copyWith, and
 * resets the progress of the task. Status and priority pass through name functions whose output
 * the matching string readers understand.
 */
#include "core/veska/matrix_task.h"

#include "core/veska/json_fields.h"

namespace tessaly::core {

namespace jf = json_fields;

namespace {

// Holds no trailing space, so it is found whether or not one follows the colon.
const QString taskMarker = QStringLiteral("[TASK_DATA]:");

QString textMember(const ModelJson& json, std::string_view key, const QString& fallback = {})
{
    // The fallback replaces only a missing or null member. An empty string is kept, and any other
    // type throws.
    return jf::strictText(jf::field(json, {key})).value_or(fallback);
}

ModelJson timeOrNull(const std::optional<QDateTime>& time)
{
    return time ? jf::text(jf::isoText(*time)) : ModelJson();
}

} // namespace

TaskStatus taskStatusFromString(const std::optional<QString>& text)
{
    // Case is ignored, so the "inProgress" that taskStatusName writes matches "inprogress" here.
    // Missing and unknown texts fall through to pending.
    const QString lower = text.value_or(QString()).toLower();
    if (lower == QLatin1String("completed") || lower == QLatin1String("done"))
        return TaskStatus::completed;
    if (lower == QLatin1String("inprogress") || lower == QLatin1String("in_progress"))
        return TaskStatus::inProgress;
    if (lower == QLatin1String("cancelled") || lower == QLatin1String("canceled"))
        return TaskStatus::cancelled;
    return TaskStatus::pending;
}

TaskPriority taskPriorityFromString(const std::optional<QString>& text)
{
    const QString lower = text.value_or(QString()).toLower();
    // "urgent" has no level of its own: it reads as high and is written back as "high".
    if (lower == QLatin1String("high") || lower == QLatin1String("urgent"))
        return TaskPriority::high;
    if (lower == QLatin1String("low"))
        return TaskPriority::low;
    return TaskPriority::medium;
}

QString taskStatusName(TaskStatus status)
{
    // There is no default label, so compilers can warn when a status is added but not named here.
    // A new name must also be added to taskStatusFromString, or it would read back as pending.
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

QString taskPriorityName(TaskPriority priority)
{
    // As with the status, each name must be one that taskPriorityFromString knows; others read
    // back as medium.
    switch (priority) {
    case TaskPriority::low:
        return QStringLiteral("low");
    case TaskPriority::high:
        return QStringLiteral("high");
    case TaskPriority::medium:
        break;
    }
    return QStringLiteral("medium");
}

TaskNote TaskNote::fromJson(const ModelJson& json)
{
    jf::requireObject(json, "note");
    // Values go in by position and must follow the member order of TaskNote. A note without a
    // readable time gets the current one.
    return TaskNote{textMember(json, "id"), textMember(json, "authorId"), textMember(json, "authorName"),
                    textMember(json, "text"),
                    jf::strictTimeField(jf::field(json, {"createdAt"})).value_or(QDateTime::currentDateTime())};
}

ModelJson TaskNote::toJson() const
{
    ModelJson json = ModelJson::object();
    json["id"] = jf::text(id);
    json["authorId"] = jf::text(authorId);
    json["authorName"] = jf::text(authorName);
    json["text"] = jf::text(text);
    json["createdAt"] = jf::text(jf::isoText(createdAt));
    return json;
}

MatrixTask MatrixTask::fromJson(const ModelJson& json)
{
    jf::requireObject(json, "task");
    MatrixTask task;
    task.id = textMember(json, "id");
    task.eventId = textMember(json, "eventId");
    task.roomId = jf::strictText(jf::field(json, {"roomId"}));
    // Shown for a task that has no title at all; an empty title stays empty.
    task.title = textMember(json, "title", QStringLiteral("Nhiệm vụ"));
    task.description = jf::strictText(jf::field(json, {"description"}));
    task.dueDate = jf::strictTimeField(jf::field(json, {"dueDate"}));
    // Two kinds of bad input differ here: an unknown word becomes medium, but a number throws and
    // the task is not read. The status on the next line works the same way.
    task.priority = taskPriorityFromString(jf::strictText(jf::field(json, {"priority"})));
    task.status = taskStatusFromString(jf::strictText(jf::field(json, {"status"})));
    task.creatorId = textMember(json, "creatorId");
    task.creatorName = textMember(json, "creatorName", QStringLiteral("Người tạo"));
    task.assigneeId = jf::strictText(jf::field(json, {"assigneeId"}));
    task.assigneeName = jf::strictText(jf::field(json, {"assigneeName"}));
    task.completedAt = jf::strictTimeField(jf::field(json, {"completedAt"}));
    task.completedBy = jf::strictText(jf::field(json, {"completedBy"}));
    task.createdAt = jf::strictTimeField(jf::field(json, {"createdAt"})).value_or(QDateTime::currentDateTime());
    // A task that does not say gets a reminder 15 minutes ahead; an explicit 0 is kept.
    task.reminderMinutesBefore = int(jf::strictInt(jf::field(json, {"reminderMinutesBefore"})).value_or(15));
    const jf::Field notes = jf::field(json, {"notes"});
    if (notes.value) {
        if (!notes.value->is_array())
            throw ModelJsonError("notes", "an array");
        // A single malformed note throws and so rejects the whole task.
        for (const ModelJson& note : *notes.value)
            task.notes.append(TaskNote::fromJson(note));
    }
    return task;
}

ModelJson MatrixTask::toJson() const
{
    ModelJson noteList = ModelJson::array();
    for (const TaskNote& note : notes)
        noteList.push_back(note.toJson());
    ModelJson json = ModelJson::object();
    json["id"] = jf::text(id);
    json["eventId"] = jf::text(eventId);
    // Missing optionals are written as null, so the set of keys is the same for every task. Since
    // field() skips null, they read back as missing.
    json["roomId"] = jf::textOrNull(roomId);
    json["title"] = jf::text(title);
    json["description"] = jf::textOrNull(description);
    json["dueDate"] = timeOrNull(dueDate);
    json["priority"] = jf::text(taskPriorityName(priority));
    json["status"] = jf::text(taskStatusName(status));
    json["creatorId"] = jf::text(creatorId);
    json["creatorName"] = jf::text(creatorName);
    json["assigneeId"] = jf::textOrNull(assigneeId);
    json["assigneeName"] = jf::textOrNull(assigneeName);
    json["completedAt"] = timeOrNull(completedAt);
    json["completedBy"] = jf::textOrNull(completedBy);
    json["createdAt"] = jf::text(jf::isoText(createdAt));
    json["reminderMinutesBefore"] = reminderMinutesBefore;
    json["notes"] = std::move(noteList);
    return json;
}

MatrixTask MatrixTask::copyWith(Changes changes) const
{
    // An unset change keeps the old value, so this method cannot clear an optional member; callers
    // that need that must reset it on the copy.
    MatrixTask copy = *this;
    if (changes.completedAt)
        copy.completedAt = changes.completedAt;
    if (changes.completedBy)
        copy.completedBy = changes.completedBy;
    if (changes.createdAt)
        copy.createdAt = *changes.createdAt;
    if (changes.creatorId)
        copy.creatorId = *changes.creatorId;
    if (changes.creatorName)
        copy.creatorName = *changes.creatorName;
    if (changes.eventId)
        copy.eventId = *changes.eventId;
    // Replaces the whole list. To add a note, pass the old notes with the new one.
    if (changes.notes)
        copy.notes = std::move(*changes.notes);
    if (changes.roomId)
        copy.roomId = changes.roomId;
    if (changes.status)
        copy.status = *changes.status;
    return copy;
}

QString MatrixTask::encodeToMessageBody() const
{
    QString body = QStringLiteral("📋 [NHIỆM VỤ]: ") + title;
    body += QStringLiteral("\n⏰ Hạn chót: ");
    // The readable line shows local time to the minute, such as 17:00 01/05/2024, on the machine
    // that writes the body. The exact due date travels in the JSON.
    body += dueDate ? dueDate->toLocalTime().toString(QStringLiteral("HH:mm dd/MM/yyyy"))
                    : QStringLiteral("Không có hạn chót");
    body += QStringLiteral("\n👤 Người thực hiện: ");
    // An empty name counts as no assignee, like a missing one, and the task is shown as the whole
    // group's. The optional is read only when it holds a name.
    body += assigneeName.value_or(QString()).isEmpty() ? QStringLiteral("Cả nhóm") : *assigneeName;
    ModelJson data = ModelJson::object();
    data["type"] = "task";
    data["task"] = toJson();
    // The JSON has to stay last: reading takes everything up to the last brace of the body, so a
    // later line with a closing brace would spoil it.
    body += QStringLiteral("\n[TASK_DATA]: ") + QString::fromStdString(data.dump());
    return body;
}

std::optional<MatrixTask> MatrixTask::parseFromMessageBody(const QString& body, const QString& eventId,
                                                           const QString& senderId, const QString& senderName,
                                                           const QDateTime& time)
{
    // Unlike the poll prefix, the marker may stand anywhere, since the readable lines come before
    // it.
    const qsizetype marker = body.indexOf(taskMarker);
    // A body without the marker must hold this exact spelling, with no space after the colon.
    if (marker < 0 && !body.contains(QLatin1String(R"("type":"task")")))
        return std::nullopt;
    // Cutting at the marker keeps braces in the readable lines, for example in a title, out of the
    // search below.
    const QString rest = marker < 0 ? body : body.mid(marker + taskMarker.size()).trimmed();
    const qsizetype open = rest.indexOf('{');
    // Text after the object is dropped: '{"task":{}} ok' becomes '{"task":{}}'. No closing brace
    // after the opening one means no task.
    const qsizetype close = rest.lastIndexOf('}');
    if (open < 0 || close <= open)
        return std::nullopt;
    try {
        const ModelJson json = ModelJson::parse(rest.mid(open, close - open + 1).toStdString());
        jf::requireObject(json, "task message");
        const jf::Field member = jf::field(json, {"task"});
        // The task may be wrapped under "task" or be the outer object. This refers into json,
        // which must stay alive while it is used.
        const ModelJson& object = member.value ? *member.value : json;
        // Whoever sent the message made the task, whatever it claims; the
        // state a task reaches is what its update messages say, so what the
        // message brings of that is not taken.
        MatrixTask::Changes fromEvent{.creatorId = senderId, .creatorName = senderName};
        // With an empty event id the one written in the message is kept.
        if (!eventId.isEmpty())
            fromEvent.eventId = eventId;
        // The event's time only fills a gap: a createdAt in the message is kept, unlike in a poll.
        if (!jf::field(object, {"createdAt"}).value)
            fromEvent.createdAt = time;
        // All members are read before some are dropped, so a wrong type in status or notes still
        // rejects the message.
        MatrixTask read = fromJson(object).copyWith(std::move(fromEvent));
        // Done on the result because copyWith cannot clear completedAt and completedBy. A message
        // that says "completed" therefore still gives a pending task without notes.
        read.status = TaskStatus::pending;
        read.completedAt.reset();
        read.completedBy.reset();
        read.notes.clear();
        return read;
    } catch (const std::exception&) {
        // Broken JSON or a member of a wrong type makes the body count as an ordinary message,
        // with no error for the caller.
        return std::nullopt;
    }
}

} // namespace tessaly::core
