#include "core/rooms/room_presentation.h"

namespace tessaly::core {

RoomPresentation RoomPresentation::fromRoomInfo(const RoomInfo& info, bool membersComplete, bool onlineExact,
                                                int loadedJoinedCount, std::optional<int> onlineCount)
{
    const RoomTitle title = RoomTitleResolver::resolve(info);
    return {title.title,       title.source,    info.isDirectChat, info.joinedMemberCount, info.invitedMemberCount,
            loadedJoinedCount, membersComplete, onlineCount,       onlineExact};
}

RoomPresentation RoomPresentation::group(int loadedJoinedCount)
{
    return {QStringLiteral("Nhóm trò chuyện"), RoomTitleSource::fallback, false, std::nullopt, 0,
            loadedJoinedCount, false, std::nullopt, false};
}

} // namespace tessaly::core
