#pragma once

#include "core/notifications/task_reminder_service.h"
#include "core/rooms/sender_identity.h"
#include "core/rooms/timeline/event_projection.h"
#include "core/rooms/timeline/timeline_annotations.h"
#include "core/rooms/timeline_stream.h"
#include "core/utils/keyed_work_queue.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <memory>

namespace tessaly::platform::matrix {
class Timeline;
}

namespace tessaly::core {

// What the room service keeps of the rooms' timelines: the open ones, their
// streams, leases and use order, the emission windows and what the
// projection reads and fills across passes.
struct RoomTimelines {
    static constexpr int kMaxOpen = 4;
    static constexpr int kMaxCachedRooms = 20;
    static constexpr int kEmitWindowMs = 60;
    // The newest stored events a timeline shows when opened or brought back to its newest end.
    static constexpr int kStoredEventsOnOpen = 100;
    // Stored events an open timeline keeps in memory: eight older pages; the
    // rest is read from the store again when paged back to.
    static constexpr int kRetainedEvents = 400;

    explicit RoomTimelines(std::function<bool(int generation)> isCurrentSession)
        : initialLoads(std::move(isCurrentSession))
    {
    }

    QHash<QString, std::shared_ptr<platform::matrix::Timeline>> open;
    QHash<QString, std::shared_ptr<TimelineController>> controllers;
    // Least recently used first.
    QStringList lru;
    QHash<QString, QSet<quint64>> leases;
    quint64 lastLease = 0;
    // A room's open keeps its token until the timeline is disposed or the
    // account reset; work of an open whose token is gone changes nothing.
    QHash<QString, quint64> openTokens;
    quint64 lastOpenToken = 0;
    QHash<QString, std::shared_ptr<QTimer>> emitTimers;
    // The rooms of the cached message lists, in the order they were first cached.
    QStringList cachedOrder;
    QHash<QString, InferredPrevContent> inferredPrevContent;
    TimelineAnnotations annotations{[](const QString& key) { TaskReminderService::instance().cancelReminder(key); }};
    DecryptedEventCaches decryptedCaches;
    KeyedWorkQueue initialLoads;
};

} // namespace tessaly::core
