/*
 * Builds one sorted task list over the user's rooms. Rooms with cached messages are read from
 * those, the other joined rooms from their stored tasks, so no room is added by both loops.
 */
#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/list/direct_chats.h"
#include "core/rooms/tasks/tasks_across_rooms.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::core {

std::vector<MatrixTask> MatrixRoomService::getAllTasksAcrossRooms()
{
    auto* client = clientOrNull();
    if (!client)
        return {};
    TasksAcrossRooms tasks(timelines_.annotations);
    // Taken once before the loop, so each stored room is added with the same time.
    const QDateTime now = QDateTime::currentDateTime();
    for (const platform::matrix::Room& room : client->rooms()) {
        const QString roomId = QString::fromStdString(room.id());
        if (room.membership() != "join" || isSpaceRoom(room) || roomList_.state.cachedMessages.contains(roomId))
            continue;
        tasks.addStoredRoom(roomId, taskLists_.storedTasks.of(*client, room), now);
    }
    for (const QString& roomId : timelines_.cachedOrder)
        if (const auto cached = roomList_.state.cachedMessages.constFind(roomId);
            cached != roomList_.state.cachedMessages.cend())
            tasks.addOpenRoom(roomId, *cached);
    return tasks.sorted();
}

} // namespace tessaly::core
