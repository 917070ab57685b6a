#include "shared/widgets/rich_text/room_participants.h"

#include "core/rooms/matrix_room_service.h"

namespace tessaly::widgets {

Participants roomParticipants(const QString& roomId)
{
    Participants out;
    auto* service = core::MatrixRoomService::existing();
    const auto room = service && !roomId.isEmpty() ? service->getRoomById(roomId) : std::nullopt;
    if (!room)
        return out;
    for (const platform::matrix::RoomMember& member : room->members()) {
        const QString userId = QString::fromStdString(member.userId);
        // Matrix shows a member without a display name by its user id.
        out.push_back({.userId = userId,
                       .displayName = member.displayName.empty() ? userId : QString::fromStdString(member.displayName),
                       .avatarUrl = member.avatarUrl.empty() ? std::nullopt
                                                             : std::optional(QString::fromStdString(member.avatarUrl))});
    }
    return out;
}

} // namespace tessaly::widgets
