#include "core/veska/matrix_task.h"

#include "core/veska/json_fields.h"

namespace tessaly::core {

namespace jf = json_fields;

namespace {

const QString taskMarker = QStringLiteral("[TASK_DATA]:");

QString textMember(const ModelJson& json, std::string_view key, const QString& fallback = {})
{
    return jf::strictText(jf::field(json, {key})).value_or(fallback);
}

} // namespace

TaskStatus taskStatusFromString(const std::optional<QString>& text)
{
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
    if (lower == QLatin1String("high") || lower == QLatin1String("urgent"))
        return TaskPriority::high;
    if (lower == QLatin1String("low"))
        return TaskPriority::low;
    return TaskPriority::medium;
}

TaskNote TaskNote::fromJson(const ModelJson& json)
{
    jf::requireObject(json, "note");
    return TaskNote{textMember(json, "id"), textMember(json, "authorId"), textMember(json, "authorName"),
                    textMember(json, "text"),
                    jf::timeField(jf::field(json, {"createdAt"})).value_or(QDateTime::currentDateTime())};
}

MatrixTask MatrixTask::fromJson(const ModelJson& json)
{
    jf::requireObject(json, "task");
    MatrixTask task;
    task.id = textMember(json, "id");
    task.eventId = textMember(json, "eventId");
    task.roomId = jf::strictText(jf::field(json, {"roomId"}));
    task.title = textMember(json, "title", QStringLiteral("Nhiệm vụ"));
    task.description = jf::strictText(jf::field(json, {"description"}));
    task.dueDate = jf::timeField(jf::field(json, {"dueDate"}));
    task.priority = taskPriorityFromString(jf::strictText(jf::field(json, {"priority"})));
    task.status = taskStatusFromString(jf::strictText(jf::field(json, {"status"})));
    task.creatorId = textMember(json, "creatorId");
    task.creatorName = textMember(json, "creatorName", QStringLiteral("Người tạo"));
    task.assigneeId = textMember(json, "assigneeId");
    task.assigneeName = jf::strictText(jf::field(json, {"assigneeName"}));
    task.completedAt = jf::timeField(jf::field(json, {"completedAt"}));
    task.completedBy = jf::strictText(jf::field(json, {"completedBy"}));
    task.createdAt = jf::timeField(jf::field(json, {"createdAt"})).value_or(QDateTime::currentDateTime());
    task.reminderMinutesBefore = int(jf::strictInt(jf::field(json, {"reminderMinutesBefore"})).value_or(15));
    const jf::Field notes = jf::field(json, {"notes"});
    if (notes.value) {
        if (!notes.value->is_array())
            throw ModelJsonError("notes", "an array");
        for (const ModelJson& note : *notes.value)
            task.notes.append(TaskNote::fromJson(note));
    }
    return task;
}

std::optional<MatrixTask> MatrixTask::parseFromMessageBody(const QString& body, const QString& eventId,
                                                           const QString& creatorId, const QString& creatorName,
                                                           const QDateTime& time)
{
    if (!body.contains(taskMarker) && !body.contains(QLatin1String(R"("type":"task")")))
        return std::nullopt;
    const qsizetype marker = body.indexOf(taskMarker);
    const QString rest = marker < 0 ? body : body.mid(marker + taskMarker.size()).trimmed();
    const qsizetype open = rest.indexOf('{');
    const qsizetype close = rest.lastIndexOf('}');
    if (open < 0 || close <= open)
        return std::nullopt;
    try {
        const ModelJson json = ModelJson::parse(rest.mid(open, close - open + 1).toStdString());
        jf::requireObject(json, "task message");
        const ModelJson& object = json.contains("task") ? json.at("task") : json;
        MatrixTask task = fromJson(object);
        if (!eventId.isEmpty())
            task.eventId = eventId;
        task.creatorId = textMember(object, "creatorId", creatorId);
        task.creatorName = textMember(object, "creatorName", creatorName);
        if (!jf::field(object, {"createdAt"}).value)
            task.createdAt = time;
        return task;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace tessaly::core
