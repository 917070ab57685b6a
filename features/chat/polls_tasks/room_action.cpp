/*
 * Guards room actions on both sides of a send: joinedRoomService before it, sentEventId on its
 * result. Both report failure by throwing RoomActionRefused, while recallThreadMessage swallows
 * its errors.
 */
#include "features/chat/polls_tasks/room_action.h"

#include "core/rooms/matrix_room_service.h"

#include <QCoroTask>

namespace tessaly::features::chat {

RoomActionRefused::RoomActionRefused(const QString& message) : std::runtime_error(message.toStdString()), message_(message)
{
}

core::MatrixRoomService& joinedRoomService(const QString& roomId)
{
    core::MatrixRoomService* service = core::MatrixRoomService::existing();
    if (!service || !service->clientOrNull())
        throw RoomActionRefused(QStringLiteral("Chưa kết nối tới máy chủ chat."));
    const std::optional<platform::matrix::Room> room = service->getRoomById(roomId);
    // Knowing the room is not enough: an invited or left room is refused too.
    if (!room || room->membership() != "join")
        throw RoomActionRefused(QStringLiteral("Bạn không ở trong phòng chat này."));
    return *service;
}

QString sentEventId(const QString& eventId)
{
    if (eventId.isEmpty())
        throw RoomActionRefused(QStringLiteral("Bạn không ở trong phòng chat này."));
    return eventId;
}

void recallThreadMessage(const QString& roomId, const QString& eventId)
{
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    if (!rooms)
        return;
    // The id and room are taken by value, so the coroutine's frame owns them after this function
    // has returned; the task is not awaited, and the caller learns nothing of the outcome.
    [](core::MatrixRoomService* rooms, QString eventId, QString room) -> QCoro::Task<void> {
        try {
            co_await rooms->deleteMessage(eventId, room);
        } catch (const std::exception&) {
            // The timeline shows what became of it.
        }
    }(rooms, eventId, roomId);
}

} // namespace tessaly::features::chat
