#include "shared/widgets/rich_text/room_participants.h"

#include "core/rooms/matrix_room_service.h"

namespace tessaly::widgets {

namespace {

// The last room asked for: every message of an open room asks for the same list.
struct LastRoom {
    QString roomId;
    std::uint64_t stateGeneration = 0;
    Participants participants;
};

} // namespace

Participants roomParticipants(const QString& roomId)
{
    Participants out;
    auto* service = core::MatrixRoomService::existing();
    const auto room = service && !roomId.isEmpty() ? service->getRoomById(roomId) : std::nullopt;
    if (!room)
        return out;
    static LastRoom last;
    const std::uint64_t generation = room->stateGeneration();
    if (last.roomId == roomId && last.stateGeneration == generation)
        return last.participants;
    for (const platform::matrix::RoomMember& member : room->members()) {
        const QString userId = QString::fromStdString(member.userId);
        // Matrix shows a member without a display name by its user id.
        out.push_back({.userId = userId,
                       .displayName = member.displayName.empty() ? userId : QString::fromStdString(member.displayName),
                       .avatarUrl = member.avatarUrl.empty() ? std::nullopt
                                                             : std::optional(QString::fromStdString(member.avatarUrl))});
    }
    last = {roomId, generation, out};
    return out;
}

} // namespace tessaly::widgets
