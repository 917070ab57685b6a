/*
 * Takes cards back when their event or room no longer needs them, and clears the background
 * summary when the app resumes. Both cancel methods first update the room index and then go
 * through withdraw(), which marks the event in the request store, cancels the desktop card and
 * drops the event from the background digest. The store is what stops a card from coming back
 * later.
 */
#include "core/notifications/push_notification_service.h"

#include "core/notifications/background_push_digest.h"
#include "core/notifications/notification_id.h"
#include "core/notifications/push_request_store.h"
#include "core/notifications/system_notification_service.h"
#include "core/utils/error_type_name.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"

namespace tessaly::core {

void PushNotificationService::cancelForEvent(const QString& eventId, const std::optional<QString>& roomId)
{
    // An empty id must not reach the store: tombstoneAlerts() would read it as "no event" and mark
    // the whole room, or every claim when the room is missing too.
    if (eventId.isEmpty())
        return;
    std::optional<QString> room = roomId && !roomId->isEmpty() ? roomId : std::nullopt;
    // If no indexed room holds the event, the room stays unknown: the claim is then marked by
    // event alone and the digest is left as it is.
    if (!room)
        for (const QString& indexed : indexedRooms_)
            if (roomEvents_.value(indexed).contains(eventId)) {
                room = indexed;
                break;
            }
    if (room) {
        if (auto events = roomEvents_.find(*room); events != roomEvents_.end())
            events->removeAll(eventId);
    }
    withdraw(eventId, room);
    debugConsole(QStringLiteral("[NOTIFDIAG] isolate=main stage=cancel_event"));
}

void PushNotificationService::cancelForRoom(const QString& roomId)
{
    if (roomId.isEmpty())
        return;
    BackgroundPushDigest::clearRoom(roomId);
    indexedRooms_.removeAll(roomId);
    // take() empties the index entry before the loop, so the withdrawals work on a local list.
    const QStringList events = roomEvents_.take(roomId);
    for (const QString& eventId : events)
        withdraw(eventId, roomId);
    if (!events.isEmpty())
        debugConsole(QStringLiteral("[NOTIFDIAG] isolate=main stage=cancel_room"));
}

void PushNotificationService::withdraw(const QString& eventId, const std::optional<QString>& roomId)
{
    // The tombstone keeps a later picture refresh or background card of the event away.
    spawn(PushRequestStore::instance().tombstoneAlerts(eventId, roomId));
    try {
        // A throw here is only logged, so the digest clean-up below still runs.
        system().cancel(NotificationId::forSource(eventId));
    } catch (const std::exception&) {
        debugConsole(QStringLiteral("⚠️ Error cancelling notification for event: ")
                     + errorTypeName(std::current_exception()));
    }
    if (roomId && BackgroundPushDigest::containsEvent(*roomId, eventId))
        BackgroundPushDigest::clearEvent(*roomId, eventId);
}

QCoro::Task<void> PushNotificationService::cancelBackgroundSummaryOnResume()
{
    try {
        if (state_ == PushServiceState::uninitialized)
            co_await initialize();
        // Tried again because initialize() also completes when the card service failed to start.
        ensureSystem();
        // The cancel comes first: if it throws, the digest and the claims stay unchanged.
        system().cancel(NotificationId::kBackgroundSummaryId);
        BackgroundPushDigest::clear();
        // With neither event nor room, every claim in the store becomes a tombstone.
        co_await PushRequestStore::instance().tombstoneAlerts(std::nullopt, std::nullopt);
        debugConsole(QStringLiteral("🔕 [OS Notification] Đã thu hồi thẻ tổng hợp nền khi mở app"));
    } catch (const std::exception&) {
        debugConsole(QStringLiteral("⚠️ Error cancelling background summary on resume: ")
                     + errorTypeName(std::current_exception()));
    }
}

} // namespace tessaly::core
