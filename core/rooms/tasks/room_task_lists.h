#pragma once

#include "core/notifications/personal_message_reminder.h"
#include "core/rooms/starred_message.h"
#include "core/rooms/tasks/stored_task_messages.h"

#include <QElapsedTimer>
#include <optional>
#include <vector>

namespace tessaly::core {

// What the room service keeps of the lists beyond one timeline: the read
// starred messages and personal reminders, the stored task messages and
// when the reminders were last armed.
struct RoomTaskLists {
    static constexpr qint64 kScanEveryMs = 30000;

    std::optional<std::vector<StarredMessage>> starredCache;
    std::optional<std::vector<PersonalMessageReminder>> remindersCache;
    StoredTaskMessages storedTasks;
    QElapsedTimer lastScan;
    // Left to the scan in flight by a reset.
    bool scanRunning = false;

    void reset()
    {
        starredCache.reset();
        remindersCache.reset();
        storedTasks.clear();
        lastScan.invalidate();
    }
};

} // namespace tessaly::core
