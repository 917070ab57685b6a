#pragma once

#include "core/matrix/peer_availability_status.h"
#include "core/rooms/timeline/message_enums.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

namespace tessaly::platform::matrix {
class Room;
}

namespace tessaly::core {

// One room as lists, headers and pickers show it.
struct RoomInfo {
    QString roomId;
    QString name;
    std::optional<QString> avatarUrl;
    QString topic;
    bool isDirectChat = false;
    bool isEncrypted = false;
    bool isSpace = false;
    int unreadCount = 0;
    int highlightCount = 0;
    std::optional<QString> lastMessage;
    std::optional<QDateTime> lastMessageTime;
    std::optional<QDateTime> lastActivityTime;
    std::optional<MessageStatus> lastMessageStatus;
    std::optional<QString> lastMessageSenderId;
    std::optional<QString> lastMessageSenderName;
    bool lastMessageIsMine = false;
    // A notification count, or marked unread by the user.
    bool isUnread = false;
    bool isFavourite = false;
    std::optional<double> favouriteOrder;
    QString membership;
    std::optional<QString> lastEventId;
    std::optional<QDateTime> lastEventTime;
    std::optional<int> joinedMemberCount;
    int invitedMemberCount = 0;
    QString explicitRoomName;
    std::optional<QString> directPeerDisplayName;
    QString canonicalAlias;
    QStringList heroes;
    std::optional<QString> directPeerUserId;
    PeerAvailabilityStatus peerAvailability = PeerAvailabilityStatus::active;
    int ownPowerLevel = 0;
    bool isMuted = false;

    bool operator==(const RoomInfo&) const = default;
};

// What a room's record needs beyond the room itself.
struct RoomInfoInputs {
    QString ownUserId;
    // Global account data "m.direct" and "m.push_rules" (null when absent).
    nlohmann::ordered_json direct;
    nlohmann::ordered_json pushRules;
    // mxc:// to a download URL, none when it cannot be one.
    std::function<std::optional<QString>(const QString&)> mediaUrl;
};

RoomInfo buildRoomInfo(const platform::matrix::Room& room, const RoomInfoInputs& inputs);

} // namespace tessaly::core
