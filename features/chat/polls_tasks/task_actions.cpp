/*
 * Sends a task's status change, note or reminder through the room service, and words a task's
 * priority and state for display. Each send has the same path: joinedRoomService checks the room,
 * the service sends, and sentEventId rejects an empty id. toggleTaskStatus lets the exception
 * reach its awaiter, while the note and the reminder turn it into an error outcome.
 */
#include "features/chat/polls_tasks/task_actions.h"

#include "core/rooms/matrix_room_service.h"
#include "features/chat/polls_tasks/room_action.h"
#include "shared/widgets/feedback/shown_error.h"

namespace tessaly::features::chat {

using core::TaskPriority;
using core::TaskStatus;

// The parameters are values because the coroutine can outlive the caller's own strings and task
// while it is suspended.
QCoro::Task<TaskStatus> toggleTaskStatus(QString roomId, QString taskEventId, core::MatrixTask task)
{
    const TaskStatus next = task.status == TaskStatus::completed ? TaskStatus::pending : TaskStatus::completed;
    core::MatrixRoomService& rooms = joinedRoomService(roomId);
    // Called for its check, not its result: an empty id throws here, so the new status is never
    // yielded for a skipped send.
    sentEventId(co_await rooms.updateTaskStatus(next, roomId, taskEventId, task.id));
    co_return next;
}

QCoro::Task<TaskActionOutcome> addTaskNote(QString roomId, QString taskEventId, core::MatrixTask task, QString note)
{
    // Covers the room check, the send and the empty id alike, so each of them ends as an outcome
    // with sent left false.
    try {
        core::MatrixRoomService& rooms = joinedRoomService(roomId);
        sentEventId(co_await rooms.addTaskNote(note, roomId, taskEventId, task.id));
    } catch (const std::exception&) {
        // Said rather than left to the log of escaped errors.
        co_return TaskActionOutcome{QStringLiteral("Không thể lưu ghi chú: ") +
                                        widgets::shownError(std::current_exception()),
                                    QStringLiteral("error")};
    }
    co_return TaskActionOutcome{QStringLiteral("Đã cập nhật ghi chú tiến độ!"), QStringLiteral("success"), true};
}

QCoro::Task<TaskActionOutcome> remindTaskAssignee(QString roomId, core::MatrixTask task)
{
    try {
        core::MatrixRoomService& rooms = joinedRoomService(roomId);
        sentEventId(co_await rooms.pingTaskAssignee(roomId, std::move(task)));
    } catch (const std::exception&) {
        // std::current_exception gives the error while the handler runs, so the text is built
        // inside it.
        co_return TaskActionOutcome{QStringLiteral("Lỗi: ") + widgets::shownError(std::current_exception()),
                                    QStringLiteral("error")};
    }
    co_return TaskActionOutcome{QStringLiteral("🔔 Đã gửi tin nhắn nhắc nhở vào phòng chat!"), QStringLiteral("info"),
                                true};
}

QString taskPriorityLabel(TaskPriority priority)
{
    switch (priority) {
    case TaskPriority::high:
        return QStringLiteral("Quan trọng / Gấp");
    case TaskPriority::low:
        return QStringLiteral("Thấp");
    // Medium shares the final return, which also serves a value outside the enum.
    case TaskPriority::medium:
        break;
    }
    return QStringLiteral("Trung bình");
}

QString taskPriorityColor(TaskPriority priority)
{
    switch (priority) {
    case TaskPriority::high:
        return QStringLiteral("#EF4444");
    case TaskPriority::low:
        return QStringLiteral("#10B981");
    // As with the label, medium and unlisted values take the final return.
    case TaskPriority::medium:
        break;
    }
    return QStringLiteral("#F59E0B");
}

QString taskTone(const core::MatrixTask& task, const QDateTime& now)
{
    // Completion is tested first, so a finished task past its due date is "completed", not
    // "overdue".
    if (task.status == TaskStatus::completed)
        return QStringLiteral("completed");
    return task.isOverdue(now) ? QStringLiteral("overdue") : QString();
}

} // namespace tessaly::features::chat
