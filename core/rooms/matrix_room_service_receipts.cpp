/*
 * Tells the server what the user has read, clears unread state locally and records other users'
 * receipts. markAsRead takes one of two routes: the whole room, debounced and optionally forced,
 * or the main timeline up to a visible event. Both note in receipts_ what was sent and what is in
 * flight, so repeated calls don't repeat requests. Since account, client or app state can change
 * at any co_await, the code captures the client and a generation first and compares them again
 * after waiting. Receipts from sync are recorded only while read receipt privacy is cached as on.
 */
#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/notifications/push_notification_service.h"
#include "core/rooms/receipts/sync_receipts.h"
#include "core/rooms/receipts/threaded_receipts.h"
#include "core/rooms/room_account_data.h"
#include "core/services/app_log_service.h"
#include "core/services/guarded_zone.h"
#include "core/services/read_receipt_privacy.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_error.h"
#include "platform/matrix/timeline.h"
#include "platform/ui/app_lifecycle.h"

#include <algorithm>
#include <typeinfo>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using platform::matrix::StoredEvent;
using platform::matrix::TimelineItem;

// Equal to the debouncer's own interval, so a held-back marker is tried again once that interval
// has passed.
constexpr std::chrono::milliseconds kReadMarkerFlushDelay = ReadMarkerDebouncer::kInterval;
// In Matrix, the thread id "main" scopes a receipt to the room's main timeline.
const std::string kMainThread = "main";

std::optional<QString> userIdOf(const platform::matrix::MatrixClient& client)
{
    if (!client.userId())
        return std::nullopt;
    return QString::fromStdString(*client.userId());
}

bool isServerEventId(const std::string& id)
{
    return id.starts_with('$');
}

// An event still local cannot be named in a receipt, as the server doesn't know its id. An empty
// status, used for events that come from the room and not from a timeline, fails the first two
// tests and leaves the decision to the ids.
bool isLocalEcho(const StoredEvent& event, std::optional<TimelineItem::Status> status)
{
    return status == TimelineItem::Status::Sending || status == TimelineItem::Status::Failed
        || !isServerEventId(event.eventId) || event.transactionId == event.eventId;
}

// Content without a relation, or whose relation has no rel_type, counts as no thread reply.
bool isThreadRelation(const StoredEvent& event)
{
    const auto relation = event.content.find("m.relates_to");
    return relation != event.content.end() && relation->is_object() && relation->value("rel_type", "") == "m.thread";
}

bool qualifies(const StoredEvent& event, std::optional<TimelineItem::Status> status, bool mainOnly)
{
    return !isLocalEcho(event, status) && !(mainOnly && isThreadRelation(event));
}

// Any failure, the request's included, means no threaded receipts.
QCoro::Task<bool> supportsScopedReceipts(platform::matrix::MatrixClient& client)
{
    try {
        // Held for the whole request, so the API object does not depend on the client keeping it.
        const auto api = client.api();
        const nlohmann::ordered_json versions = co_await api->versions();
        co_return offersThreadedReceipts(versions);
    } catch (const std::exception&) {
        co_return false;
    }
}

// A Matrix error gives its code and, if present, its message, as in "M_FORBIDDEN: Not allowed".
// Other exceptions give their type name alone, not their what() text.
QString failureText(const std::exception& error)
{
    if (const auto* matrix = dynamic_cast<const platform::matrix::MatrixError*>(&error)) {
        QString text = QString::fromStdString(matrix->errcode());
        if (!matrix->message().empty())
            text += QStringLiteral(": ") + QString::fromStdString(matrix->message());
        return text;
    }
    return QString::fromLatin1(typeid(error).name());
}

} // namespace

bool MatrixRoomService::isReadSurfaceActive() const
{
    return platform::AppLifecycle::instance().isResumed();
}

const MessageReadEvidence& MatrixRoomService::readEvidence() const
{
    return receipts_.evidence;
}

const ReceiptHistory& MatrixRoomService::receiptHistory() const
{
    return receipts_.history;
}

// Looks through the open timeline, if there is one, and then at the room's last known event, so it
// also works for rooms that are not open. With mainOnly, thread replies are passed over unless
// nothing else is left. An empty result means that no event can carry a receipt.
std::optional<StoredEvent> MatrixRoomService::findNewestEligibleServerEvent(const QString& roomId, bool mainOnly)
{
    std::optional<StoredEvent> newest;
    if (const platform::matrix::Timeline* timeline = openTimeline(roomId)) {
        const auto& items = timeline->items();
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            // Compares by server time, since the order of items need not follow it. The walk
            // starts at the end and the test is strict, so of two items with equal times the one
            // nearer the end stays.
            if (qualifies(it->event, it->status, mainOnly)
                && (!newest || it->event.originServerTs > newest->originServerTs))
                newest = it->event;
        }
    }
    const auto room = getRoomById(roomId);
    const std::vector<StoredEvent> last = room ? room->latestEvents(1) : std::vector<StoredEvent>{};
    if (!last.empty()) {
        const StoredEvent& lastEvent = last.back();
        // Here a tie goes to the room's last event: with 100 as the time of both, lastEvent
        // replaces the timeline's choice.
        if (qualifies(lastEvent, std::nullopt, mainOnly) && (!newest || newest->originServerTs <= lastEvent.originServerTs))
            newest = lastEvent;
        // A thread reply as the room's last event still beats nothing.
        else if (mainOnly && !newest && qualifies(lastEvent, std::nullopt, false))
            newest = lastEvent;
    }
    return newest;
}

QCoro::Task<void> MatrixRoomService::markAsRead(QString roomId, bool force, bool includeAllEvents,
                                                bool mainTimelineOnly, std::optional<QString> visibleEventId)
{
    if (!isReadSurfaceActive() || !getRoomById(roomId))
        co_return;
    // On this route force and includeAllEvents have no effect.
    if (mainTimelineOnly) {
        co_await markVisibleMainAsRead(roomId, visibleEventId);
        co_return;
    }
    co_await markAllEventsAsRead(roomId, force, includeAllEvents);
}

// Returns false when the app is not in front, the room is unknown or the request failed. True
// covers the cases with nothing to send as well: no eligible event, marker sent before, held back
// by the debouncer, or already in flight.
QCoro::Task<bool> MatrixRoomService::markAllEventsAsRead(QString roomId, bool force, bool includeAllEvents)
{
    if (!isReadSurfaceActive() || !getRoomById(roomId))
        co_return false;
    platform::matrix::MatrixClient* const client = &this->client();
    const int generation = session_.sessionGeneration();
    // Handed to sendRoomReadMarker, which asks it after its waits: still in front, same client,
    // same session. A change of any of these stops the remaining steps.
    const std::function<bool()> current = [this, client, generation] {
        return isReadSurfaceActive() && clientOrNull() == client && session_.sessionGeneration() == generation;
    };
    // Either flag lets a thread reply count as the newest event.
    const bool mainOnly = !(force || includeAllEvents);
    bool tookMark = false;
    bool sent = true;
    try {
        const std::optional<StoredEvent> newest = findNewestEligibleServerEvent(roomId, mainOnly);
        if (!newest || newest->eventId.empty()) {
            // With no event to point at, a forced call still clears the local unread state.
            if (force)
                co_await clearLocalRoomUnreadState(roomId);
            co_return true;
        }
        const QString eventId = QString::fromStdString(newest->eventId);
        // The server has this marker already, so at most the local state is left to clear.
        if (!force && receipts_.readMarkerSent.value(roomId) == eventId) {
            if (isRoomUnreadSafe(roomId))
                co_await clearLocalRoomUnreadState(roomId);
            co_return true;
        }
        // When the debouncer holds an event back and keeps it pending, a timer makes sure that it
        // is sent later even if no further call comes.
        if (!force && !receipts_.debouncer.shouldSendNow(roomId, eventId)) {
            if (receipts_.debouncer.pendingEventId(roomId))
                scheduleReadMarkerFlush(roomId);
            co_return true;
        }
        // One request per room at a time. A forced call that arrives meanwhile clears the local
        // state and leaves the sending to the first.
        if (receipts_.readMarkerInFlight.contains(roomId)) {
            if (force)
                co_await clearLocalRoomUnreadState(roomId);
            co_return true;
        }
        receipts_.readMarkerInFlight.insert(roomId);
        // Set only by the call that inserted the mark, so a call that returned early never removes
        // another's.
        tookMark = true;
        co_await sendRoomReadMarker(roomId, *newest, force, mainOnly, current);
    } catch (const std::exception& error) {
        AppLogService::warn(QStringLiteral("Read marker failed: ") + failureText(error), QStringLiteral("READ"));
        sent = false;
    }
    // After a change of session or client the in-flight set may hold marks of the new session, so
    // this call no longer touches it.
    if (tookMark && session_.sessionGeneration() == generation && clientOrNull() == client)
        receipts_.readMarkerInFlight.remove(roomId);
    co_return sent;
}

// Sends the marker, then records it, then clears the room, in that order: a request that throws
// leaves readMarkerSent unchanged, and the same event can be tried again. Must be called with a
// client present, since clientOrNull is dereferenced at once.
QCoro::Task<void> MatrixRoomService::sendRoomReadMarker(QString roomId, StoredEvent newest, bool force, bool mainOnly,
                                                        std::function<bool()> current)
{
    platform::matrix::MatrixClient* const client = clientOrNull();
    const bool sendPublic = ReadReceiptPrivacy::resolveSendPublic(userIdOf(*client));
    if (!current())
        co_return;
    const auto api = client->api();
    const std::optional<std::string> receiptEvent = newest.eventId;
    co_await api->setReadMarkers(roomId.toStdString(), newest.eventId, receiptEvent, sendPublic);
    if (!current())
        co_return;
    // A forced call also sends receipts scoped to the main thread, where the server supports them.
    // A failure in this extra step does not undo the call.
    if (force) {
        try {
            const bool scoped = co_await supportsScopedReceipts(*client);
            if (scoped && current())
                co_await sendThreadScopedReceipts(roomId, newest.eventId, kMainThread, sendPublic, current);
        } catch (const std::exception&) {
            // The fully-read marker and the unthreaded receipt went out already.
        }
        if (!current())
            co_return;
    }
    const QString eventId = QString::fromStdString(newest.eventId);
    // Both records are needed: readMarkerSent stops a repeat of this event, and markSent tells the
    // debouncer of the send.
    receipts_.readMarkerSent.insert(roomId, eventId);
    receipts_.debouncer.markSent(roomId, eventId);
    auto& notifications = PushNotificationService::instance();
    notifications.cancelForEvent(eventId, roomId);
    notifications.cancelForRoom(roomId);
    // Searched again because events can arrive during the requests. Example: A was sent and B came
    // meanwhile, so now is B and an unforced call leaves the room unread.
    const std::optional<StoredEvent> now = findNewestEligibleServerEvent(roomId, mainOnly);
    // A newer event that came meanwhile keeps the room unread.
    if (!force && !(now && now->eventId == newest.eventId))
        co_return;
    co_await clearLocalRoomUnreadState(roomId);
    QString line = QStringLiteral("✅ Marked room as read: ");
    line += roomId;
    line += QStringLiteral(" (event: ");
    line += eventId;
    line += QStringLiteral(")");
    debugConsole(line);
}

// The private receipt always goes out; the public one precedes it only when sendPublic is set. The
// result says whether the session was still current at the end, not whether the server took the
// receipts, because a refusal throws.
QCoro::Task<bool> MatrixRoomService::sendThreadScopedReceipts(QString roomId, std::string eventId,
                                                              std::string threadId, bool sendPublic,
                                                              std::function<bool()> current)
{
    const auto api = client().api();
    const std::string room = roomId.toStdString();
    const std::optional<std::string> thread = std::move(threadId);
    if (sendPublic) {
        co_await api->sendReceipt(room, "m.read", eventId, thread);
        if (!current())
            co_return false;
    }
    co_await api->sendReceipt(room, "m.read.private", eventId, thread);
    co_return current();
}

// Marks the main timeline read up to an event that the user can see. It needs a server event id,
// and skips events that belong to a thread or are still being sent. Failures are logged and not
// passed on.
QCoro::Task<void> MatrixRoomService::markVisibleMainAsRead(QString roomId, std::optional<QString> visibleEventId)
{
    if (!visibleEventId || !isServerEventId(visibleEventId->toStdString()))
        co_return;
    platform::matrix::MatrixClient* const client = &this->client();
    const int generation = session_.sessionGeneration();
    // Stricter than the check for the whole room: if a room is active it must be this one, so
    // switching rooms during a wait ends the work.
    const std::function<bool()> current = [this, client, generation, roomId] {
        return isReadSurfaceActive() && clientOrNull() == client && session_.sessionGeneration() == generation
            && (!activeRoomId_ || *activeRoomId_ == roomId);
    };
    if (!current() || !isVisibleMainReadEvent(roomId, *visibleEventId))
        co_return;
    // The suffix keeps these records apart from those of the whole-room route, which uses the bare
    // room id as its key.
    const QString key = roomId + QStringLiteral(":main");
    if (receipts_.readMarkerSent.value(key) == *visibleEventId || receipts_.readMarkerInFlight.contains(key))
        co_return;
    receipts_.readMarkerInFlight.insert(key);
    const std::string eventId = visibleEventId->toStdString();
    try {
        const bool scoped = co_await supportsScopedReceipts(*client);
        // A server without threaded receipts gets nothing here.
        bool sent = false;
        if (scoped && current()) {
            const bool sendPublic = ReadReceiptPrivacy::resolveSendPublic(userIdOf(*client));
            // Checked again after the privacy setting was read, just before anything leaves the
            // device.
            if (current())
                sent = co_await sendThreadScopedReceipts(roomId, eventId, kMainThread, sendPublic, current);
        }
        if (sent) {
            const auto api = client->api();
            // The threaded receipts went out above, so this call names the event for the
            // fully-read marker and passes no receipt event.
            co_await api->setReadMarkers(roomId.toStdString(), eventId);
            if (current()) {
                // Recorded only after both requests succeeded; the caches are dropped before the
                // emit so that the list is not built from old room data.
                receipts_.readMarkerSent.insert(key, *visibleEventId);
                roomList_.dropRoomCaches(roomId);
                roomList_.emitRoomList();
            }
        }
    } catch (const std::exception& error) {
        AppLogService::warn(QStringLiteral("Main receipt failed: ") + QString::fromLatin1(typeid(error).name()),
                            QStringLiteral("READ"));
    }
    if (session_.sessionGeneration() == generation && clientOrNull() == client)
        receipts_.readMarkerInFlight.remove(key);
}

// Asks the open timeline, then the room's last event, then the cached messages. The first of the
// two event sources that knows the id decides: a thread reply found in the timeline gives false,
// and the cached messages are not consulted.
bool MatrixRoomService::isVisibleMainReadEvent(const QString& roomId, const QString& eventId)
{
    const std::string id = eventId.toStdString();
    if (const platform::matrix::Timeline* timeline = openTimeline(roomId)) {
        for (const TimelineItem& item : timeline->items())
            if (item.event.eventId == id)
                return qualifies(item.event, item.status, true);
    }
    const auto room = getRoomById(roomId);
    const std::vector<StoredEvent> last = room ? room->latestEvents(1) : std::vector<StoredEvent>{};
    if (!last.empty() && last.back().eventId == id)
        return qualifies(last.back(), std::nullopt, true);
    // An edited message is shown under the edit's id.
    const std::vector<TimelineMessage> shown = getCachedMessages(roomId);
    // Cached messages hold no raw event, so the same rule is put in their terms: outside a thread
    // and synced with the server.
    return std::any_of(shown.begin(), shown.end(), [&](const TimelineMessage& message) {
        return (message.eventId == eventId || message.editedEventId == eventId) && !message.threadRootId
            && message.status == MessageStatus::synced;
    });
}

// Unread means a notification count, a highlight count or the marked-unread flag. An unknown room,
// or a flag that can't be read, counts as read.
bool MatrixRoomService::isRoomUnreadSafe(const QString& roomId) const
{
    const auto room = getRoomById(roomId);
    if (!room)
        return false;
    const platform::matrix::UnreadNotifications unread = room->unreadNotifications();
    if (unread.notificationCount > 0 || unread.highlightCount > 0)
        return true;
    try {
        return isMarkedUnread(*room);
    } catch (const std::exception&) {
        return false;
    }
}

// Clears the counts and the flag on the device first. The server is told only when the room had
// been marked unread by flag; if that request fails, it is logged and the local state stays
// cleared.
QCoro::Task<void> MatrixRoomService::clearLocalRoomUnreadState(QString roomId)
{
    auto room = getRoomById(roomId);
    if (!room)
        co_return;
    // Flag and counts are read before clearLocalUnread, which would otherwise wipe what the two
    // tests below rely on.
    const bool wasMarked = isMarkedUnread(*room);
    const platform::matrix::UnreadNotifications counts = room->unreadNotifications();
    PushNotificationService::instance().cancelForRoom(roomId);
    // Read already (an open room is marked read after each message): the list
    // shown stays as it is, and is not built again for all rooms.
    if (!wasMarked && counts.notificationCount == 0 && counts.highlightCount == 0)
        co_return;
    room->clearLocalUnread();
    // The room list shows it read before the server hears of the flag.
    roomList_.dropRoomCaches(roomId);
    roomList_.emitRoomList(true);
    platform::matrix::MatrixClient* const client = clientOrNull();
    if (!wasMarked || !client || !client->userId())
        co_return;
    try {
        const auto api = client->api();
        Json content = {{"unread", false}};
        co_await api->setAccountData(*client->userId(), "m.marked_unread", std::move(content), roomId.toStdString());
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("Clearing marked unread failed: ") + failureText(error));
    }
}

// Works in three steps: note each unread room's counts and flag, clear them all on the device,
// then send the markers and put back the rooms that failed. The result counts rooms marked and
// refused.
QCoro::Task<MatrixRoomService::RoomsMarkedRead> MatrixRoomService::markAllRoomsAsRead()
{
    struct Unread {
        QString roomId;
        platform::matrix::UnreadNotifications counts;
        bool marked = false;
    };
    std::vector<Unread> unread;
    // Copied into a list of its own before anything is cleared, since the saved counts are what a
    // failed room gets back. Rooms the user has not joined are left out.
    for (const RoomInfo& info : getRooms()) {
        const auto room = getRoomById(info.roomId);
        if (room && room->membership() == "join" && (info.isUnread || info.unreadCount > 0))
            unread.push_back({info.roomId, room->unreadNotifications(), isMarkedUnread(*room)});
    }
    const int serviceGeneration = serviceGeneration_;
    for (const Unread& room : unread) {
        // Clearing can wait on the server. If the service was reset meanwhile, the remaining rooms
        // belong to old state and the outcome is reported as empty.
        if (serviceGeneration != serviceGeneration_)
            co_return RoomsMarkedRead{};
        co_await clearLocalRoomUnreadState(room.roomId);
    }
    // All requests go out before the first answer is awaited.
    std::vector<QCoro::Task<bool>> requests;
    // This works because a QCoro task runs from its creation up to its first wait. Both flags are
    // set: force bypasses the debouncer and the already-sent check.
    for (const Unread& room : unread)
        requests.push_back(markAllEventsAsRead(room.roomId, true, true));
    bool restored = false;
    RoomsMarkedRead outcome;
    for (std::size_t i = 0; i < unread.size(); ++i) {
        const bool sent = co_await std::move(requests[i]);
        // Three rooms of which the second fails give marked 2 and refused 1.
        ++(sent ? outcome.marked : outcome.refused);
        // After a reset the answers are still awaited and counted, but no old counts are written
        // back.
        if (sent || serviceGeneration != serviceGeneration_)
            continue;
        // The server still counts the room unread: so does the list.
        if (auto room = getRoomById(unread[i].roomId)) {
            room->restoreLocalUnread(unread[i].counts, unread[i].marked);
            roomList_.dropRoomCaches(unread[i].roomId);
            restored = true;
        }
    }
    if (restored)
        roomList_.emitRoomList(true);
    co_return outcome;
}

// Keeps at most one timer per room: inserting a new one releases the previous, whose deleter stops
// it.
void MatrixRoomService::scheduleReadMarkerFlush(const QString& roomId)
{
    // Dropped from inside its own timeout, or replaced by the next one.
    std::shared_ptr<QTimer> timer(new QTimer, [](QTimer* done) {
        // deleteLater instead of delete, because the timeout handler removes the timer from
        // flushTimers while the timer is still emitting; direct deletion would destroy the running
        // handler with it.
        done->stop();
        done->deleteLater();
    });
    timer->setSingleShot(true);
    connect(timer.get(), &QTimer::timeout, this, [this, roomId, generation = serviceGeneration_] {
        if (generation != serviceGeneration_)
            return;
        receipts_.flushTimers.remove(roomId);
        // The event may have been sent in the meantime, so the marker is tried again only if one
        // is still pending.
        if (receipts_.debouncer.pendingEventId(roomId))
            spawn(markAsRead(roomId));
    });
    timer->start(kReadMarkerFlushDelay);
    receipts_.flushTimers.insert(roomId, std::move(timer));
}

// Sends a receipt for exactly the given event, without the debouncer. It leaves readMarkerSent
// alone, so markAllEventsAsRead may send the same event again. Errors are logged, not thrown.
QCoro::Task<void> MatrixRoomService::sendReadReceipt(QString roomId, QString eventId)
{
    if (!isReadSurfaceActive() || !getRoomById(roomId))
        co_return;
    platform::matrix::MatrixClient* const client = &this->client();
    const int generation = session_.sessionGeneration();
    try {
        const std::optional<QString> userId = userIdOf(*client);
        if (userId)
            receipts_.history.scheduleSave();
        const bool sendPublic = ReadReceiptPrivacy::resolveSendPublic(userId);
        // Asked again after the privacy lookup, so that nothing is sent for a client or session
        // that has been replaced.
        if (!isReadSurfaceActive() || clientOrNull() != client || session_.sessionGeneration() != generation)
            co_return;
        const auto api = client->api();
        const std::optional<std::string> receiptEvent = eventId.toStdString();
        co_await api->setReadMarkers(roomId.toStdString(), eventId.toStdString(), receiptEvent, sendPublic);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("Error sending read receipt: ") + QString::fromUtf8(error.what()));
    }
}

// The cache is checked before isEnabled is asked. Open timelines are refreshed only if no value
// was cached before and the same user is still signed in.
QCoro::Task<void> MatrixRoomService::primeReadReceiptPrivacy()
{
    auto* client = clientOrNull();
    if (!client || !client->userId())
        co_return;
    const std::optional<QString> userId = userIdOf(*client);
    const bool wasCached = ReadReceiptPrivacy::cachedValue(userId).has_value();
    ReadReceiptPrivacy::isEnabled(userId);
    if (!wasCached && clientOrNull() == client && userIdOf(*client) == userId)
        checkAndRefreshOpenTimelinesFiltered();
}

void MatrixRoomService::recordIncomingReceipts(const platform::matrix::SyncChanges& changes)
{
    // An unknown setting stops the recording just as a disabled one does, because an empty
    // optional is not equal to true. Hence primeReadReceiptPrivacy matters for receipts that come
    // early.
    auto* client = clientOrNull();
    if (!client || ReadReceiptPrivacy::cachedValue(userIdOf(*client)) != true)
        return;
    // Yields the rooms in which something was recorded. Views of those rooms alone are refreshed,
    // and a sync without news saves nothing.
    const QSet<QString> recorded = recordSyncReceipts(receipts_.evidence, changes);
    for (const QString& roomId : recorded) {
        Q_EMIT receiptUpdates(roomId);
        emitTimeline(roomId, true);
    }
    if (!recorded.isEmpty())
        receipts_.history.scheduleSave();
}

// Restores saved receipt history for the signed-in user and homeserver. A history that already has
// an owner is left alone, so repeated calls don't load again.
QCoro::Task<void> MatrixRoomService::loadPersistedReceiptTimestamps()
{
    if (receipts_.history.hasOwner())
        co_return;
    auto* client = clientOrNull();
    if (!client || !client->userId() || client->homeserver().isEmpty())
        co_return;
    const int generation = session_.sessionGeneration();
    const std::string userId = *client->userId();
    const QUrl homeserver = client->homeserver();
    std::optional<DraftOwner> owner;
    try {
        // An owner that cannot be formed ends the load quietly; the history simply stays without
        // one.
        owner.emplace(homeserver.toString(), QString::fromStdString(userId));
    } catch (const DraftUnavailable&) {
        co_return;
    }
    // Passed to the load so that it can tell whether its data is still wanted. User and homeserver
    // are compared too, because the same client object could come to serve another account.
    const ReceiptHistory::IsCurrent current = [this, client, generation, userId, homeserver] {
        return clientOrNull() == client && session_.sessionGeneration() == generation && client->userId() == userId
            && client->homeserver() == homeserver;
    };
    const int serviceGeneration = serviceGeneration_;
    const bool restored = co_await receipts_.history.load(*owner, current);
    if (restored && serviceGeneration == serviceGeneration_) {
        // The empty room id tells the listeners of all rooms to look again, since the history is
        // not bound to one room.
        Q_EMIT receiptUpdates(QString());
        checkAndRefreshOpenTimelinesFiltered();
    }
}

// The state is reset before the signal, so listeners that read it in answer see the new state, not
// the old.
void MatrixRoomService::resetReceipts()
{
    receipts_.reset();
    Q_EMIT receiptUpdates(QString());
}

} // namespace tessaly::core
