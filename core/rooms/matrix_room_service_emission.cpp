/*
 * Turns an open timeline into message rows and passes them to the message cache, the room list,
 * the room's stream and the stored snapshot. Requests enter through emitTimeline, which runs at
 * once or waits behind one timer per room; both ways end in processAndEmitTimeline. That pass has
 * a fixed order, because reactions and inferred memberships must be in place before the rows that
 * read them are built. The cache it fills also serves single message lookups and is held to a
 * number of rooms by a list of their ids in order of first caching.
 */
#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/notifications/task_reminder_service.h"
#include "core/rooms/room_event_texts.h"
#include "core/rooms/timeline/call_rows.h"
#include "core/rooms/timeline/emitted_messages.h"
#include "core/rooms/timeline/event_fields.h"
#include "core/rooms/timeline/room_message_snapshot.h"
#include "core/rooms/timeline/timeline_visibility.h"
#include "core/security/local_decrypted_message_store.h"
#include "core/services/app_log_service.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/timeline.h"

namespace tessaly::core {

void MatrixRoomService::emitTimeline(const QString& roomId, bool immediate)
{
    const auto* timeline = openTimeline(roomId);
    if (!timeline)
        return;
    // The subscript adds an empty entry for a new room, and the reference lets a timer made below
    // be stored in place.
    auto& timer = timelines_.emitTimers[roomId];
    if (immediate) {
        // The immediate pass covers whatever the pending one was waiting to show.
        if (timer)
            timer->stop();
        processAndEmitTimeline(roomId, *timeline);
        return;
    }
    // A running timer is not restarted, so steady calls cannot push the emission back: ten calls
    // within one window give one emission, kEmitWindowMs after the first.
    if (timer && timer->isActive())
        return;
    if (!timer)
        timer = windowTimer(roomId);
    timer->start(RoomTimelines::kEmitWindowMs);
}

std::shared_ptr<QTimer> MatrixRoomService::windowTimer(const QString& roomId)
{
    // Dropped by a disposal or a reset, maybe from inside its own timeout.
    std::shared_ptr<QTimer> timer(new QTimer, [](QTimer* dropped) {
        // Stopped at once so that it cannot fire before the deferred deletion. Deleting it
        // directly could destroy the timer while its own signal is still being delivered.
        dropped->stop();
        dropped->deleteLater();
    });
    timer->setSingleShot(true);
    connect(timer.get(), &QTimer::timeout, this, [this, roomId] {
        // Looked up again by id, because the timeline may have been closed or replaced since the
        // timer started.
        const auto* open = openTimeline(roomId);
        if (!open)
            return;
        // Qt does not support exceptions leaving a slot, so they end here; on the immediate path
        // they reach the caller.
        try {
            processAndEmitTimeline(roomId, *open);
        } catch (const std::exception& error) {
            AppLogService::error(QStringLiteral("Timeline emission failed for ") + roomId, QString::fromUtf8(error.what()));
        }
    });
    return timer;
}

void MatrixRoomService::refreshTimeline(const QString& roomId)
{
    emitTimeline(roomId, true);
}

void MatrixRoomService::refreshAllTimelines()
{
    debugConsole(QStringLiteral("🔄 [MatrixRoomService] Refreshing all active timelines after key restoration..."));
    // keys() makes a list of its own, so the loop does not depend on the hash staying unchanged
    // during the emissions.
    for (const QString& roomId : timelines_.open.keys())
        emitTimeline(roomId);
    roomList_.redecryptRoomListPreviews();
}

// The context borrows the room and the service's caches through raw pointers, so the room passed
// in must outlive it.
ProjectionContext MatrixRoomService::projectionContextFor(const QString& roomId, const platform::matrix::Room* room)
{
    ProjectionContext context;
    context.ownUserId = session_.userId().value_or(QString());
    context.roomId = roomId;
    context.room = room;
    context.client = session_.clientOrNull();
    // Adds an empty entry for a new room. The address holds only until the hash next changes, so
    // processAndEmitTimeline takes it again after its insert.
    context.inferredPrevContent = &timelines_.inferredPrevContent[roomId];
    context.caches = &timelines_.decryptedCaches;
    context.decryptedStore = &LocalDecryptedMessageStore::instance();
    context.annotations = &timelines_.annotations;
    context.scheduleTaskReminder = [](const QString& ownName, const QString& ownUserId, const QString& roomId,
                                      const MatrixTask& task) {
        TaskReminderService::instance().scheduleReminder(ownName, ownUserId, roomId, task);
    };
    context.mediaUrl = [this](const QString& mxc) { return session_.mxcToNullableHttpUrl(mxc); };
    context.reportDecryptionFailure = [this, roomId](const platform::matrix::StoredEvent& event, const QString& text) {
        keys_->reportDecryptionFailure(roomId, event, text);
    };
    return context;
}

void MatrixRoomService::processAndEmitTimeline(const QString& roomId, const platform::matrix::Timeline& timeline)
{
    const auto& items = timeline.items();
    const auto room = getRoomById(roomId);
    ProjectionContext context = projectionContextFor(roomId, room ? &*room : nullptr);
    // Without a client nothing is cached or pushed.
    context.client = &client();
    // Runs before the rows are built, because the context gives eventToMessage this same
    // annotations store.
    timelines_.annotations.processReactions(items, context.ownUserId,
                                            [&](const QString& sender) { return senderDisplayName(sender, context); });
    processRelayMessages(items, context);
    // Edits are judged by their decrypted form and by how far decryption proved their sender.
    const RoomEdits edits = collectLatestEdits(items);
    // Items are stored oldest first, while the inference is given them newest first.
    std::vector<platform::matrix::StoredEvent> newestFirst;
    newestFirst.reserve(items.size());
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        newestFirst.push_back(event_fields::effectiveEvent(*it));
    timelines_.inferredPrevContent.insert(roomId, inferMissingMembershipPrevContent(newestFirst));
    context.inferredPrevContent = &timelines_.inferredPrevContent[roomId];
    std::vector<TimelineMessage> messages;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (isDisplayableEvent(*it, context))
            messages.push_back(eventToMessage(*it, context));
    const std::optional<QString> peer = roomList_.directPeerIdOf(roomId);
    // Call rows, and the notices further down, are appended behind the event rows, so the list
    // need not be in time order when it reaches completeEmittedMessages.
    for (auto& call : projectLoadedCallMessages(roomId, items, context.ownUserId, peer))
        messages.push_back(std::move(call));
    if (room) {
        if (auto* encryption = client().encryption()) {
            const std::string own = context.ownUserId.toStdString();
            const auto changed = [&](const std::string& userId) {
                // The user's own identity never counts as changed.
                return userId != own && encryption->machine().identityChanged(userId);
            };
            identityChanges_.recordKept(*room, changed, QDateTime::currentDateTime());
        }
        // Read after recordKept, so a change noticed in this pass shows at once. Without
        // encryption nothing new is recorded, but earlier notices still appear.
        for (auto& notice : identityChanges_.rowsFor(
                 *room, [&](const QString& userId) { return senderDisplayName(userId, context); }))
            messages.push_back(std::move(notice));
    }
    TimelineMessages emitted = completeEmittedMessages(std::move(messages), edits);
    // Cached before the stream is fed, so a listener that asks for the cached messages finds this
    // emission and not the one before.
    cacheMessages(roomId, emitted);
    roomList_.followTimelineInRoomList(roomId, timeline, edits.latest);
    if (const auto controller = timelines_.controllers.value(roomId))
        controller->add(emitted);
    // An empty snapshot is not saved, which leaves the stored one as it was.
    if (auto snapshot = buildRoomSnapshot(emitted); !snapshot.empty())
        LocalDecryptedMessageStore::instance().saveRoomMessagesSnapshot(roomId, std::move(snapshot));
    keys_->autoRequestKeysForUndecryptedMessages(roomId, timeline);
}

void MatrixRoomService::cacheMessages(const QString& roomId, TimelineMessages messages)
{
    // Appended only on first caching, so each room is listed once and later emissions do not move
    // it back in the order.
    if (!roomList_.state.cachedMessages.contains(roomId))
        timelines_.cachedOrder.append(roomId);
    roomList_.state.cachedMessages.insert(roomId, std::move(messages));
    trimCachedMessagesRooms();
}

void MatrixRoomService::trimCachedMessagesRooms()
{
    // A copy, because the loop removes ids from the original.
    const QStringList order = timelines_.cachedOrder;
    for (const QString& roomId : order) {
        if (roomList_.state.cachedMessages.size() <= RoomTimelines::kMaxCachedRooms)
            return;
        // The active room and rooms with an open timeline are kept, so the cache can stay above
        // its limit when no other room is left to drop.
        if (roomId == activeRoomId_ || timelines_.open.contains(roomId))
            continue;
        roomList_.state.cachedMessages.remove(roomId);
        timelines_.cachedOrder.removeAll(roomId);
    }
}

std::vector<TimelineMessage> MatrixRoomService::getCachedMessages(const QString& roomId) const
{
    return roomList_.state.cachedMessages.value(roomId);
}

// Tries the cached rows first and then projects the single event from the open timeline, without
// caching the result. A loaded event that is not displayable gives nullopt.
std::optional<TimelineMessage> MatrixRoomService::getMessageById(const QString& roomId, const QString& eventId)
{
    if (const auto cached = roomList_.state.cachedMessages.constFind(roomId);
        cached != roomList_.state.cachedMessages.cend())
        for (const auto& message : *cached)
            if (message.eventId == eventId)
                return message;
    const auto* timeline = openTimeline(roomId);
    if (!timeline)
        return std::nullopt;
    const auto room = getRoomById(roomId);
    ProjectionContext context = projectionContextFor(roomId, room ? &*room : nullptr);
    const std::string wanted = eventId.toStdString();
    for (const auto& item : timeline->items())
        if (item.event.eventId == wanted && isDisplayableEvent(item, context))
            return eventToMessage(item, context);
    return std::nullopt;
}

} // namespace tessaly::core
