#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace tessaly::core {

enum class TaskStatus { pending, inProgress, completed, cancelled };

// The task record carried in task messages; only what reminders read.
struct MatrixTask {
    QString id;
    QString eventId;
    QString title;
    std::optional<QDateTime> dueDate;
    TaskStatus status = TaskStatus::pending;
    QString creatorId;
    QString assigneeId;
    std::optional<QString> assigneeName;
    int reminderMinutesBefore = 0;
};

} // namespace tessaly::core
