#pragma once

#include "core/rooms/list/room_info.h"
#include "core/rooms/room_title_resolver.h"

#include <QString>
#include <optional>

namespace tessaly::core {

// The header data of a room: title, direct flag, member and online counts.
struct RoomPresentation {
    QString title;
    RoomTitleSource titleSource = RoomTitleSource::fallback;
    bool isDirectChat = false;
    // Joined members by the room summary; none when unknown.
    std::optional<int> memberCount;
    int invitedCount = 0;
    int loadedJoinedCount = 0;
    bool membersComplete = false;
    std::optional<int> onlineCount;
    bool onlineExact = false;

    static RoomPresentation fromRoomInfo(const RoomInfo& info, bool membersComplete, bool onlineExact,
                                         int loadedJoinedCount, std::optional<int> onlineCount);
    // A room without RoomInfo.
    static RoomPresentation group(int loadedJoinedCount);
    // "12 thành viên"; a loading text while the count is unknown.
    QString memberLabel() const;
    // The member label, after the online count when one is known.
    QString mobileSubtitle() const;
    bool operator==(const RoomPresentation&) const = default;
};

} // namespace tessaly::core
