#pragma once

#include "core/veska/model_json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace tessaly::core {

enum class TaskStatus { pending, inProgress, completed, cancelled };
enum class TaskPriority { low, medium, high };

// Case-insensitive; anything unknown is pending.
TaskStatus taskStatusFromString(const std::optional<QString>& text);
TaskPriority taskPriorityFromString(const std::optional<QString>& text);

// A progress note of a task; notes are told apart by id.
struct TaskNote {
    QString id;
    QString authorId;
    QString authorName;
    QString text;
    QDateTime createdAt;

    static TaskNote fromJson(const ModelJson& json);
};

// The task record carried in task messages; fromJson fills the defaults of
// the written form.
struct MatrixTask {
    QString id;
    QString eventId;
    std::optional<QString> roomId;
    QString title;
    std::optional<QString> description;
    std::optional<QDateTime> dueDate;
    TaskPriority priority = TaskPriority::medium;
    TaskStatus status = TaskStatus::pending;
    QString creatorId;
    QString creatorName;
    QString assigneeId;
    std::optional<QString> assigneeName;
    std::optional<QDateTime> completedAt;
    std::optional<QString> completedBy;
    QDateTime createdAt;
    int reminderMinutesBefore = 0;
    QList<TaskNote> notes;

    static MatrixTask fromJson(const ModelJson& json);
    // The task a message body carries; none for any other body and for a
    // malformed one. The JSON's creator wins over the event's sender.
    static std::optional<MatrixTask> parseFromMessageBody(const QString& body, const QString& eventId,
                                                          const QString& creatorId, const QString& creatorName,
                                                          const QDateTime& time);
};

} // namespace tessaly::core
