#pragma once

#include "core/veska/matrix_task.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

namespace tessaly::features::chat {

// The task card's and the dashboard's actions. Each goes through the room
// service for a room the account has joined and completes only once its
// message was sent; otherwise it throws (RoomActionRefused or the send's error).

// Completed becomes pending, anything else completed; yields the new status.
QCoro::Task<core::TaskStatus> toggleTaskStatus(QString roomId, QString taskEventId, core::MatrixTask task);

// What a note or a reminder tells the user in a snack bar.
struct TaskActionOutcome {
    QString text;
    // "success", "info" or "error".
    QString tone;
    bool sent = false;
};
// These never throw: a failure is an outcome. A blank note is not sent; callers do not ask.
QCoro::Task<TaskActionOutcome> addTaskNote(QString roomId, QString taskEventId, core::MatrixTask task, QString note);
QCoro::Task<TaskActionOutcome> remindTaskAssignee(QString roomId, core::MatrixTask task);

// The labels and colours of a task's priority, as both show them.
QString taskPriorityLabel(core::TaskPriority priority);
QString taskPriorityColor(core::TaskPriority priority);
// "completed" (green), "overdue" (red) or "" (neutral): the card's border.
QString taskTone(const core::MatrixTask& task, const QDateTime& now);

} // namespace tessaly::features::chat
