#pragma once

#include "core/veska/model_json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace tessaly::core {

enum class TaskStatus { pending, inProgress, completed, cancelled };
enum class TaskPriority { low, medium, high };

// Case-insensitive; anything unknown is pending, or medium.
TaskStatus taskStatusFromString(const std::optional<QString>& text);
TaskPriority taskPriorityFromString(const std::optional<QString>& text);
// The written names, which read back unchanged.
QString taskStatusName(TaskStatus status);
QString taskPriorityName(TaskPriority priority);

// A progress note of a task; notes are told apart by id.
struct TaskNote {
    QString id;
    QString authorId;
    QString authorName;
    QString text;
    QDateTime createdAt;

    // Throws ModelJsonError for a member of the wrong type.
    static TaskNote fromJson(const ModelJson& json);
    ModelJson toJson() const;

    bool operator==(const TaskNote&) const = default;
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
    std::optional<QString> assigneeId;
    std::optional<QString> assigneeName;
    std::optional<QDateTime> completedAt;
    std::optional<QString> completedBy;
    QDateTime createdAt;
    int reminderMinutesBefore = 0;
    QList<TaskNote> notes;

    // The fields copyWith may replace; an unset one is kept.
    struct Changes {
        std::optional<QDateTime> completedAt = std::nullopt;
        std::optional<QString> completedBy = std::nullopt;
        std::optional<QDateTime> createdAt = std::nullopt;
        std::optional<QString> creatorId = std::nullopt;
        std::optional<QString> creatorName = std::nullopt;
        std::optional<QString> eventId = std::nullopt;
        std::optional<QList<TaskNote>> notes = std::nullopt;
        std::optional<QString> roomId = std::nullopt;
        std::optional<TaskStatus> status = std::nullopt;
    };

    // Throws ModelJsonError for a member of the wrong type.
    static MatrixTask fromJson(const ModelJson& json);
    ModelJson toJson() const;
    MatrixTask copyWith(Changes changes) const;

    // The title, deadline and assignee lines, then the data line.
    QString encodeToMessageBody() const;
    // The task a message body carries, made by the event's sender; its
    // status, completion and notes come from update messages only. None for
    // any other body and for a malformed one.
    static std::optional<MatrixTask> parseFromMessageBody(const QString& body, const QString& eventId,
                                                          const QString& senderId, const QString& senderName,
                                                          const QDateTime& time);

    // Never for a completed or cancelled task.
    bool isOverdue(const QDateTime& now = QDateTime::currentDateTime()) const;
    bool isDueToday(const QDateTime& now = QDateTime::currentDateTime()) const;
    // The Vietnamese deadline of task cards and reminder pings.
    QString deadlineFormatted(const QDateTime& now = QDateTime::currentDateTime()) const;

    bool operator==(const MatrixTask&) const = default;
};

} // namespace tessaly::core
