#include "shared/widgets/rich_text/room_participants.h"

#include "core/matrix/signed_in_memo.h"
#include "core/rooms/matrix_room_service.h"

#include <cstdint>
#include <utility>

namespace tessaly::widgets {

namespace {

using RoomAtState = std::pair<QString, std::uint64_t>;

// The last room asked for: every message of an open room asks for the same list.
core::SignedInMemo<RoomAtState, Participants>& lastRoom()
{
    static core::SignedInMemo<RoomAtState, Participants> memo(core::MatrixService::instance());
    return memo;
}

} // namespace

Participants roomParticipants(const QString& roomId)
{
    Participants out;
    auto* service = core::MatrixRoomService::existing();
    const auto room = service && !roomId.isEmpty() ? service->getRoomById(roomId) : std::nullopt;
    if (!room)
        return out;
    const RoomAtState key{roomId, room->stateGeneration()};
    if (const Participants* kept = lastRoom().find(key))
        return *kept;
    for (const platform::matrix::RoomMember& member : room->members()) {
        const QString userId = QString::fromStdString(member.userId);
        // Matrix shows a member without a display name by its user id.
        out.push_back({.userId = userId,
                       .displayName = member.displayName.empty() ? userId : QString::fromStdString(member.displayName),
                       .avatarUrl = member.avatarUrl.empty() ? std::nullopt
                                                             : std::optional(QString::fromStdString(member.avatarUrl))});
    }
    return lastRoom().remember(key, std::move(out));
}

} // namespace tessaly::widgets
