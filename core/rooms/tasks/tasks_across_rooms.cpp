/*
 * Gathers tasks from stored and open rooms into one list without duplicates. Stored messages are
 * parsed and get their state from the shared annotations, while open rooms hand over finished
 * tasks; both end in put. As a later task replaces an earlier one with the same key, the order in
 * which rooms are added decides which version stays.
 */
#include "core/rooms/tasks/tasks_across_rooms.h"

#include "core/rooms/timeline/message_text.h"
#include "core/rooms/timeline/timeline_annotations.h"
#include "core/veska/poll_task_markers.h"

#include <algorithm>

namespace tessaly::core {
namespace {

QString keyOf(const MatrixTask& task, const QString& eventId)
{
    // The room is not part of the key, so tasks with the same id in two rooms share one entry.
    return task.id.isEmpty() ? eventId : task.id;
}

// Sort order for std::stable_sort: two tasks that compare equal must give false both ways, and
// they then keep the order in which they were first added.
bool comesFirst(const MatrixTask& a, const MatrixTask& b)
{
    const bool aDone = a.status == TaskStatus::completed;
    if (aDone != (b.status == TaskStatus::completed))
        return !aDone;
    if (a.dueDate && b.dueDate)
        return *a.dueDate < *b.dueDate;
    if (a.dueDate.has_value() != b.dueDate.has_value())
        return a.dueDate.has_value();
    // Reached when neither task has a due date; the newer one goes first.
    return a.createdAt > b.createdAt;
}

} // namespace

void TasksAcrossRooms::addStoredRoom(const QString& roomId, const std::vector<StoredRoomMessage>& messages,
                                     const QDateTime& now)
{
    // Needs its own full pass before any task is parsed: applyToTask below reads what is recorded
    // here, and an update may stand anywhere in the list.
    for (const StoredRoomMessage& message : messages)
        if (relayKindOf(message.body, ModelJson()) == RelayKind::taskUpdate)
            annotations_.processIncomingTaskUpdateEvent(roomId, message.body, message.eventId, message.senderId,
                                                        message.time);
    for (const StoredRoomMessage& message : messages) {
        if (!isTaskMessageBody(message.body))
            continue;
        const auto task = MatrixTask::parseFromMessageBody(message.body, message.eventId, message.senderId,
                                                           message.senderName,
                                                           message.time.isValid() ? message.time : now);
        if (!task)
            continue;
        MatrixTask applied = annotations_.applyToTask(roomId, *task, message.eventId);
        applied.roomId = roomId;
        // Taken before the move, since in a single call the task could be emptied before its id is
        // read.
        const QString key = keyOf(applied, message.eventId);
        put(key, std::move(applied));
    }
}

void TasksAcrossRooms::addOpenRoom(const QString& roomId, const std::vector<TimelineMessage>& messages)
{
    for (const TimelineMessage& message : messages) {
        if (!message.task)
            continue;
        MatrixTask task = *message.task;
        task.roomId = roomId;
        const QString key = keyOf(task, message.eventId);
        put(key, std::move(task));
    }
}

void TasksAcrossRooms::put(const QString& key, MatrixTask task)
{
    if (const auto found = positions_.constFind(key); found != positions_.cend()) {
        tasks_[*found] = std::move(task);
        return;
    }
    // The size before the push is the new task's index: with two tasks held, the third gets 2.
    // Positions stay right because tasks_ is never reordered or shortened.
    positions_.insert(key, tasks_.size());
    tasks_.push_back(std::move(task));
}

std::vector<MatrixTask> TasksAcrossRooms::sorted() const
{
    // Sorts a copy, as sorting tasks_ itself would make the indexes in positions_ wrong.
    std::vector<MatrixTask> tasks = tasks_;
    std::stable_sort(tasks.begin(), tasks.end(), comesFirst);
    return tasks;
}

} // namespace tessaly::core
