/*
 * Binds the room options to the app's services by filling a struct of functions, one for each
 * thing the menu asks or does. The functions look up the room service when they are called, so a
 * struct built before the service exists works once it does. Without the service, lookups answer
 * false or nothing, and operations finish without doing anything. Asynchronous calls take the room
 * id by value, since they go on after the caller's string may be gone.
 */
#include "room_options_operations.h"

#include "core/matrix/matrix_service.h"
#include "core/notifications/notification_settings_service.h"
#include "core/rooms/list/direct_chats.h"
#include "core/rooms/matrix_room_service.h"
#include "features/chat/thread_state/room_read_request.h"

namespace tessaly::features::home {
namespace {

using core::MatrixRoomService;

// May be null, so callers test the result before using it.
MatrixRoomService* rooms()
{
    return MatrixRoomService::existing();
}

// An operation of the room service, or the given answer without one.
template <class Result, class Call>
QCoro::Task<Result> withRooms(Result absent, Call call)
{
    MatrixRoomService* service = rooms();
    if (!service)
        co_return absent;
    // The callable was taken by value, so it lives in this coroutine's frame together with the
    // room id it captured until the awaited operation has finished.
    co_return co_await call(*service);
}

} // namespace

RoomOptionsOperations RoomOptionsOperations::app()
{
    RoomOptionsOperations ops;
    ops.knowsRoom = [](const QString& roomId) { return rooms() && rooms()->getRoomById(roomId).has_value(); };
    ops.isMuted = [](const QString& roomId) {
        MatrixRoomService* service = rooms();
        const auto room = service ? service->getRoomById(roomId) : std::nullopt;
        // A room with a value implies a service, which makes the second operand's dereference
        // valid. Only dontNotify counts as muted; any other push rule state shows as not muted.
        return room && service->getRoomPushRuleState(roomId, room) == core::RoomPushRuleState::dontNotify;
    };
    ops.directPeerOf = [](const QString& roomId) -> std::optional<QString> {
        MatrixRoomService* service = rooms();
        const auto room = service ? service->getRoomById(roomId) : std::nullopt;
        if (!room)
            return std::nullopt;
        // The user's own id is passed along so that the other member can be told apart from it.
        return core::getOtherUserIdInRoom(*room, core::MatrixService::instance().userId());
    };
    ops.ownUserId = [] { return core::MatrixService::instance().userId(); };
    ops.sessionGeneration = [] { return core::MatrixService::instance().sessionGeneration(); };
    ops.markRead = chat::markRoomReadOnServer;
    ops.markUnread = [](QString roomId) {
        return withRooms(false, [roomId](MatrixRoomService& service) { return service.markRoomUnread(roomId); });
    };
    // A coroutine lambda without captures: its parameter is copied into the coroutine frame,
    // whereas captures would stay in the lambda object. Without a service it completes like a
    // success, but the controller calls knowsRoom first, which answers false in that case.
    ops.toggleFavourite = [](QString roomId) -> QCoro::Task<void> {
        if (MatrixRoomService* service = rooms())
            co_await service->toggleFavorite(roomId);
    };
    ops.moveToTop = [](QString roomId) -> QCoro::Task<void> {
        if (MatrixRoomService* service = rooms())
            co_await service->movePinnedRoomToTop(roomId);
    };
    ops.setNotificationLevel = [](QString roomId, core::RoomPushRuleState state) {
        return withRooms(false, [roomId, state](MatrixRoomService& service) {
            return service.setNotificationLevel(roomId, state);
        });
    };
    ops.leave = [](QString roomId) {
        return withRooms(false, [roomId](MatrixRoomService& service) { return service.leaveRoom(roomId); });
    };
    ops.notify = [](const core::InAppNotification& item) { return core::InAppNotificationService::instance().notify(item); };
    // Read from the current settings at each call, so a change made while the menu is open is
    // seen.
    ops.chatHeadsEnabled = [] { return core::NotificationSettingsService::instance().current().enableChatBubbles; };
    return ops;
}

} // namespace tessaly::features::home
