/*
 * Passes the share sheet's two needs, listing rooms and sending a text, to the room service. The
 * service is looked up on each call, and its absence means an empty list for rooms() but an
 * exception for sendText.
 */
#include "features/social/providers/share_rooms.h"

#include "core/rooms/matrix_room_service.h"
#include "core/rooms/sending/message_send_exception.h"

namespace tessaly::features::social {

std::vector<ShareRoom> ShareRooms::rooms()
{
    core::MatrixRoomService* service = core::MatrixRoomService::existing();
    if (!service)
        return {};
    std::vector<ShareRoom> rooms;
    // A failure midway also discards the rooms collected so far.
    try {
        for (const core::RoomInfo& room : service->getRooms())
            rooms.push_back({.roomId = room.roomId, .name = room.name, .avatarUrl = room.avatarUrl.value_or(QString())});
    } catch (const std::exception&) {
        // Signed in without a client yet: nothing to offer.
        return {};
    }
    return rooms;
}

// Both strings are taken by value so that they live in the coroutine while the send is awaited.
QCoro::Task<void> ShareRooms::sendText(QString roomId, QString text)
{
    core::MatrixRoomService* service = core::MatrixRoomService::existing();
    if (!service)
        throw core::MessageSendException::roomNotFound();
    (void)co_await service->sendTextMessage(std::move(roomId), std::move(text));
}

const platform::Provider<ShareRooms> shareRoomsProvider{
    QStringLiteral("shareRoomsProvider"),
    [](platform::ProviderContainer&) { return std::make_unique<ShareRooms>(); }};

} // namespace tessaly::features::social
