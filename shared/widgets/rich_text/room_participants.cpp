#include "shared/widgets/rich_text/room_participants.h"

#include "core/rooms/matrix_room_service.h"

namespace tessaly::widgets {
namespace {

std::optional<QString> avatarOf(const platform::matrix::Room& room, const std::string& userId)
{
    const auto event = room.state("m.room.member", userId);
    if (!event || !event->content.is_object())
        return std::nullopt;
    const auto avatar = event->content.find("avatar_url");
    if (avatar == event->content.end() || !avatar->is_string())
        return std::nullopt;
    return QString::fromStdString(avatar->get<std::string>());
}

} // namespace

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
                       .avatarUrl = avatarOf(*room, member.userId)});
    }
    return out;
}

} // namespace tessaly::widgets
