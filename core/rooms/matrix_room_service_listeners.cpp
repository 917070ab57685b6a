/*
 * Binds the service to the client's signals and turns what arrives into dropped caches, list
 * emissions and timeline refreshes. onSessionState binds or unbinds as the session changes state,
 * and setupListenersIfNeeded does the same binding on demand. onSync works through a whole sync,
 * while onRoomState collects single state events for flushRoomStateUpdates, so that a burst of
 * them leads to one list emission.
 */
#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/matrix/matrix_service_state.h"
#include "core/notifications/task_reminder_service.h"
#include "core/rooms/people/sliding_sync/sliding_sync_shadow_probe.h"
#include "core/rooms/room_sessions.h"
#include "core/services/first_list_gate.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/utils/json_fields.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/sync_changes.h"

namespace tessaly::core {
namespace {

// Looks only for the type, not at the content, so an entry that repeats the old value still counts
// as a change.
bool hasAccountData(const platform::matrix::SyncChanges& changes, const char* type)
{
    return std::any_of(changes.accountData.begin(), changes.accountData.end(),
                       [type](const auto& entry) { return entry.first == type; });
}

std::optional<QSet<QString>> extractAffectedRoomIds(const platform::matrix::SyncChanges& changes)
{
    QSet<QString> rooms;
    for (const auto& room : changes.rooms)
        rooms.insert(QString::fromStdString(room.roomId));
    // Having no rooms becomes nullopt because the timeline refresh reads nullopt as no filter. An
    // empty set would match no room and refresh nothing.
    if (rooms.isEmpty())
        return std::nullopt;
    return rooms;
}

} // namespace

void MatrixRoomService::onSessionState()
{
    const MatrixServiceState state = session_.currentState();
    // The listeners go first, so a signal raised while the timelines are being forgotten no longer
    // reaches the service.
    if (state == MatrixServiceState::initializing || state == MatrixServiceState::uninitialized) {
        unbindListeners();
        forgetOpenTimelines();
    } else if (state == MatrixServiceState::loggedIn || state == MatrixServiceState::syncing) {
        debugConsole(QStringLiteral("[MatrixRoomService] Setting up sync listeners for state=") + toText(state));
        // Both states run the full setup, so going from one to the other binds again.
        // setupListeners disconnects first, which keeps each signal bound once.
        setupListeners();
    }
}

void MatrixRoomService::setupListenersIfNeeded()
{
    if (listenersSetUp_ || !session_.isLoggedIn())
        return;
    // Set before the setup, which emits the room list. Building that list goes through getRooms,
    // which calls this method again, and the flag ends that second call at once.
    listenersSetUp_ = true;
    setupListeners();
}

void MatrixRoomService::unbindListeners()
{
    disconnect(syncConnection_);
    disconnect(syncStatusConnection_);
    disconnect(roomStateConnection_);
    disconnect(identityConnection_);
    cancelPendingRoomStateUpdates();
    firstReminderScanTimer_.stop();
    listenersSetUp_ = false;
}

void MatrixRoomService::setupListeners()
{
    // Old connections and pending updates are dropped before the client is checked, so that
    // without a client nothing stays bound to the previous one.
    disconnect(syncConnection_);
    disconnect(syncStatusConnection_);
    disconnect(roomStateConnection_);
    disconnect(identityConnection_);
    cancelPendingRoomStateUpdates();
    auto* client = clientOrNull();
    if (!client)
        return;
    if (auto* encryption = client->encryption())
        identityConnection_ = connect(encryption, &platform::matrix::ClientEncryption::identityChanged, this,
                                      &MatrixRoomService::onIdentityChanged);
    spawn(loadPersistedReceiptTimestamps());
    spawn(openUnconfirmedSends());
    spawn(primeReadReceiptPrivacy());
    roomStateConnection_ = connect(client, &platform::matrix::MatrixClient::roomStateEvent, this,
                                   &MatrixRoomService::onRoomState);
    syncConnection_ = connect(client, &platform::matrix::MatrixClient::synced, this, &MatrixRoomService::onSync);
    syncStatusConnection_ = connect(client, &platform::matrix::MatrixClient::syncStatus, this,
                                    [this](const platform::matrix::SyncStatusUpdate& update) {
                                        if (update.status == platform::matrix::SyncStatusUpdate::Status::error)
                                            sends_.syncFailed = true;
                                    });
    // With no stored batch token the client has no earlier sync to continue from, so its first
    // answer is still to come. A start with a stored token does not count as waiting for a first
    // sync.
    firstSyncPending_ = !client->database().nextBatch();
    roomList_.emitRoomList();
    // What fired before and since when the reminders were watched are read
    // now, before a sync arms anything; the scan itself counts as the one the
    // syncs of the next seconds would repeat.
    try {
        TaskReminderService::instance().loadFiredHistory();
    } catch (const std::exception&) {
        // The scan reads it again.
    }
    taskLists_.lastScan.start();
    firstReminderScanTimer_.start();
}

void MatrixRoomService::onSync(const platform::matrix::SyncChanges& changes)
{
    const bool directChanged = hasAccountData(changes, "m.direct");
    // Cleared ahead of the list work below, so a list emitted for this sync does not rest on the
    // old direct chat data.
    if (directChanged)
        roomList_.clearDirectCaches();
    if (hasAccountData(changes, "m.push_rules"))
        roomList_.onPushRulesChanged();
    recordIncomingReceipts(changes);
    settleSyncedRecords(changes);
    // A sync that came through after failed ones says the server answers again: what waits goes at once.
    if (std::exchange(sends_.syncFailed, false))
        sends_.backoff.reset();
    resendFailedSends();
    roomList_.syncRoomLastEventsFromSyncUpdate(changes);
    const std::optional<QSet<QString>> affected = extractAffectedRoomIds(changes);
    // The first answer ends the list's loading, rooms or none.
    const bool firstSync = std::exchange(firstSyncPending_, false);
    if (firstSync)
        FirstListGate::instance().firstSyncHandled();
    // Without rooms, the open timelines are still refreshed, but the list is emitted only if the
    // direct chats changed or this was the first sync. With rooms, their caches are dropped before
    // anything is emitted, or the list could be built again from old entries.
    if (!affected) {
        checkAndRefreshOpenTimelinesFiltered();
        if (directChanged || firstSync)
            roomList_.emitRoomList();
    } else {
        for (const QString& roomId : *affected)
            roomList_.dropRoomCaches(roomId);
        checkAndRefreshOpenTimelinesFiltered(affected);
        roomList_.emitRoomList();
    }
    alerts_.handleIncomingNotifications(changes);
    if (hasAccountData(changes, "im.veska.starred_messages"))
        refreshStarredCache();
    if (hasAccountData(changes, "im.veska.personal_reminders"))
        refreshPersonalRemindersCache();
    scheduleKnownTaskReminders();
    SlidingSyncShadowProbe::instance().measureOnce();
}

void MatrixRoomService::checkAndRefreshOpenTimelinesFiltered(const std::optional<QSet<QString>>& affectedRoomIds)
{
    // keys() returns a list of its own, so the loop is not upset if emitting a timeline changes
    // which ones are open.
    for (const QString& roomId : timelines_.open.keys()) {
        if (affectedRoomIds && !affectedRoomIds->contains(roomId))
            continue;
        emitTimeline(roomId);
    }
}

void MatrixRoomService::onRoomState(const std::string& roomIdText, const platform::matrix::StoredEvent& event)
{
    const QString roomId = QString::fromStdString(roomIdText);
    // Dropped at once and not at the flush, so that a read in between does not get the old state
    // from these caches.
    roomList_.dropRoomStateCaches(roomId);
    pendingRoomStateRooms_.insert(roomId);
    if (event.type == "m.room.pinned_events")
        pendingPinnedEventRooms_.insert(roomId);
    // The window opens with the first change and is not extended by later ones.
    if (!roomStateFlushTimer_.isActive())
        roomStateFlushTimer_.start();
    // A member event updates the snapshot directly, without waiting for the flush, unless
    // memberLoads_ has an entry for the room. An event without a state key names no member and is
    // passed over.
    if (event.type != "m.room.member" || !event.stateKey || memberLoads_.contains(roomId))
        return;
    if (const std::optional<QString> membership = json_fields::stringMember(event.content, "membership"))
        RoomSessions::instance().roomMembersSnapshots().applyMemberChange(
            roomId, {QString::fromStdString(*event.stateKey), *membership});
}

void MatrixRoomService::cancelPendingRoomStateUpdates()
{
    roomStateFlushTimer_.stop();
    pendingRoomStateRooms_.clear();
    pendingPinnedEventRooms_.clear();
}

void MatrixRoomService::flushRoomStateUpdates()
{
    if (pendingRoomStateRooms_.isEmpty())
        return;
    // Both sets are swapped for empty ones before anything is emitted, so a state event that
    // arrives during the emissions waits for the next flush and is not lost. Three changes in one
    // room and one in another give one list emission and at most one refresh for each of the two
    // rooms.
    const QSet<QString> rooms = std::exchange(pendingRoomStateRooms_, {});
    const QSet<QString> pinned = std::exchange(pendingPinnedEventRooms_, {});
    roomList_.emitRoomList();
    checkAndRefreshOpenTimelinesFiltered(rooms);
    for (const QString& roomId : pinned)
        emitPinnedEvents(roomId);
}

} // namespace tessaly::core
