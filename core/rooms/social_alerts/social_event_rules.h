#pragma once

#include "core/notifications/notification_settings.h"
#include "platform/matrix/sync_changes.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace tessaly::platform::matrix {
class MatrixClient;
class Room;
}

namespace tessaly::core {

// The signed-in user as the social alerts see them.
struct SocialViewer {
    QString userId;
    QString displayName;
    QString localpart;
    NotificationSettings settings;
};

// What the room says of a social event's sender and place, read before its kind is known.
struct SocialRoomFacts {
    QString roomId;
    // Always the event's sender: whatever names an author in the content is not shown.
    QString senderName;
    // The best picture known of the sender.
    std::optional<QString> knownSenderAvatar;
    bool feedRoom = false;
    // Empty in the company feed.
    QString groupLabel;
};

// The sender's name and picture from the room's member state and the
// remembered identities, and the group label.
SocialRoomFacts socialRoomFacts(const platform::matrix::Room& room, const QString& senderId,
                                platform::matrix::MatrixClient* client, bool feedRoom);

// What the user wrote, follows and chose, and the room's other events.
class SocialAccount {
public:
    virtual ~SocialAccount() = default;
    virtual bool follows(const QString& userId) = 0;
    virtual bool notifiesNewPosts() = 0;
    virtual bool ownsPost(const QString& postId) = 0;
    virtual bool ownsComment(const QString& commentId) = 0;
    // None when the event cannot be found; never raises.
    virtual QCoro::Task<std::optional<platform::matrix::StoredEvent>> lookup(QString eventId) = 0;
};

struct SocialAlert {
    QString title;
    QString body;
    QString route;
    QString kind;
    QString postId;
    std::optional<QString> commentId;
    // Alerts once while it is remembered.
    QString key;
};

// The alert a social event raises for the viewer, or none. decrypted: the
// readable copy of an encrypted event, when there is one.
QCoro::Task<std::optional<SocialAlert>> decideSocialAlert(platform::matrix::StoredEvent event,
                                                          std::optional<platform::matrix::StoredEvent> decrypted,
                                                          SocialRoomFacts facts, SocialViewer viewer,
                                                          SocialAccount& account);

} // namespace tessaly::core
