#pragma once

#include "core/matrix/peer_availability_status.h"
#include "core/rooms/timeline/message_enums.h"
#include "platform/matrix/sync_changes.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>
#include <vector>

namespace tessaly::platform::matrix {
class MatrixClient;
class Room;
class Timeline;
}

namespace tessaly::core {

struct RoomInfoSources;
struct TimelineMessage;

// One room as lists, headers and pickers show it.
struct RoomInfo {
    QString roomId;
    QString name;
    std::optional<QString> avatarUrl;
    // The mxc:// URI that avatarUrl downloads, when it is one.
    std::optional<QString> avatarMxc;
    QString topic;
    bool isDirectChat = false;
    bool isEncrypted = false;
    bool isSpace = false;
    // The server's count less the call signalling it could not read as such.
    int unreadCount = 0;
    // The server's count as it came.
    int serverUnreadCount = 0;
    int highlightCount = 0;
    std::optional<QString> lastMessage;
    std::optional<QDateTime> lastMessageTime;
    std::optional<QDateTime> lastActivityTime;
    std::optional<MessageStatus> lastMessageStatus;
    std::optional<QString> lastMessageSenderId;
    std::optional<QString> lastMessageSenderName;
    bool lastMessageIsMine = false;
    // The previewed message came unencrypted into an encrypted room.
    bool lastMessageNotEncrypted = false;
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

    bool isPeerUnavailable() const { return peerAvailability != PeerAvailabilityStatus::active; }
    bool operator==(const RoomInfo&) const = default;

    // The one way a record is built.
    static RoomInfo fromRoom(const platform::matrix::Room& room, const RoomInfoSources& sources);
};

// What a room's record is built from besides the room: the room service's
// state for it, gathered by the room list.
struct RoomInfoSources {
    QString ownUserId;
    // Searched for sender names; none without a session.
    platform::matrix::MatrixClient* client = nullptr;
    // Where mxc:// avatars are downloaded from; empty: nowhere.
    QUrl homeserver;
    // The room's open timeline, when one is open.
    const platform::matrix::Timeline* timeline = nullptr;
    // The room's last event as the room list holds it.
    std::optional<platform::matrix::StoredEvent> lastEvent;
    // It came unencrypted into an encrypted room.
    bool lastEventNotEncrypted = false;
    // The room's projected messages, newest first.
    const std::vector<TimelineMessage>* cachedMessages = nullptr;
    // Event id to its decrypted body.
    const QHash<QString, QString>* decryptedBodies = nullptr;
    // When this app created the room.
    std::optional<QDateTime> createdAt;
    // Room id to the last activity time a build found; written by the build.
    QHash<QString, QDateTime>* lastActivityByRoom = nullptr;
    QSet<QString> createdGroupRoomIds;
    std::optional<double> favouriteOrder;
    bool isMuted = false;
    // Asked when the room has no last event to preview.
    std::function<void()> healLastEvent;
};

} // namespace tessaly::core
