/*
 * Answers for the pane's current room: the live room, the client, the signed-in user's id and the
 * members' power levels. Room and client are looked up at each call and not kept, so callers must
 * expect either to be absent.
 */
#include "features/home/right_pane/pane_room.h"

#include "core/rooms/matrix_room_service.h"
#include "core/rooms/power_levels.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/room.h"

namespace tessaly::features::home {

void PaneRoom::setRoomId(const QString& roomId)
{
    if (roomId == roomId_)
        return;
    roomId_ = roomId;
    // These levels belong to the room being left and would otherwise override those of members who
    // are in both.
    levels_.clear();
}

std::optional<platform::matrix::Room> PaneRoom::room() const
{
    core::MatrixRoomService* service = core::MatrixRoomService::existing();
    return service && !roomId_.isEmpty() ? service->getRoomById(roomId_) : std::nullopt;
}

platform::matrix::MatrixClient* PaneRoom::client() const
{
    core::MatrixRoomService* service = core::MatrixRoomService::existing();
    return service ? service->clientOrNull() : nullptr;
}

QString PaneRoom::ownUserId() const
{
    platform::matrix::MatrixClient* matrix = client();
    // Empty without a client or while it has no user id.
    return matrix ? QString::fromStdString(matrix->userId().value_or(std::string())) : QString();
}

int PaneRoom::levelOf(const QString& userId) const
{
    const auto live = room();
    // Without a live room only the levels kept here are known, and anyone else counts as 0.
    return live ? levelOf(userId, *live) : levels_.value(userId, 0);
}

int PaneRoom::levelOf(const QString& userId, const platform::matrix::Room& live) const
{
    // A level kept here wins over the room's own, even when it is 0, hence the lookup by presence
    // and not by value.
    if (const auto set = levels_.constFind(userId); set != levels_.constEnd())
        return *set;
    return core::powerLevelOf(live, userId);
}

} // namespace tessaly::features::home
