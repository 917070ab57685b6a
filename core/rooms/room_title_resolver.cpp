#include "core/rooms/room_title_resolver.h"

#include "core/rooms/room_info.h"

namespace tessaly::core {

RoomTitle RoomTitleResolver::resolve(const RoomInfo& info)
{
    if (!info.explicitRoomName.isEmpty())
        return {info.explicitRoomName, RoomTitleSource::explicitName};
    if (info.isDirectChat && info.directPeerDisplayName)
        return {*info.directPeerDisplayName, RoomTitleSource::directPeer};
    if (!info.canonicalAlias.isEmpty())
        return {info.canonicalAlias, RoomTitleSource::canonicalAlias};
    if (!info.heroes.isEmpty())
        return {info.heroes.join(QStringLiteral(", ")), RoomTitleSource::heroes};
    return {QStringLiteral("Nhóm trò chuyện"), RoomTitleSource::fallback};
}

} // namespace tessaly::core
