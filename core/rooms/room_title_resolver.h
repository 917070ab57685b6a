#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tessaly::core {

struct RoomInfo;

// What a room's title is chosen from; a RoomInfo offers the same readings.
struct RoomPresentationInputData {
    QString roomId;
    bool isDirectChat = false;
    // The name of the room's m.room.name state; empty or none when it has none.
    std::optional<QString> explicitRoomName;
    std::optional<QString> directPeerDisplayName;
    QString canonicalAlias;
    // Display names of the room's heroes.
    std::optional<QStringList> heroes;
    // Who invited us to a direct room we have not joined: the title when
    // the invitation carries no usable name of theirs.
    std::optional<QString> inviterUserId;
};

enum class RoomTitleSource { explicitName, directPeer, canonicalAlias, heroes, fallback };

// "RoomTitleSource." and the value's name.
QString toString(RoomTitleSource source);

struct RoomTitle {
    QString title;
    RoomTitleSource source = RoomTitleSource::fallback;
};

class RoomTitleResolver {
public:
    RoomTitleResolver() = delete;

    // The explicit name, the direct peer (direct rooms only), the inviter's
    // id (direct invitations only), the canonical alias, the heroes, else the
    // fallback; names that are raw ids or placeholders are passed over.
    static RoomTitle resolve(const RoomPresentationInputData& input);
    // Reads explicitRoomName, isDirectChat, directPeerDisplayName, canonicalAlias and heroes, and
    // for an invitation the direct peer's id.
    static RoomTitle resolve(const RoomInfo& info);
    // The usable names of the heroes, trimmed, in hero order.
    static QStringList resolveHeroDisplayNames(const QStringList& heroIds,
                                               const std::function<std::optional<QString>(const QString&)>& displayNameOf);
};

} // namespace tessaly::core
