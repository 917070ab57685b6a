#pragma once

#include "core/notifications/notification_settings.h"
#include "core/matrix/room_push_rule_state.h"
#include "platform/matrix/sync_changes.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace tessaly::core {

// What the alert decisions know of a room the client holds.
struct AlertRoom {
    bool faceDirectory = false;
    bool socialFeed = false;
    bool space = false;
    bool direct = false;
    // Its name, else (empty or an id) its computed name; raw names included.
    QString label;
    bool encrypted = false;
};

struct AlertSender {
    // The member's display name, raw names included; empty without one.
    QString displayName;
    std::optional<QString> avatarUrl;
};

struct AlertInvitation {
    bool direct = false;
    // Empty without a peer.
    QString peerId;
    QString peerDisplayName;
    QString label;
};

// The session's rooms and events as the alert decisions read them.
class MessageAlertSources {
public:
    virtual ~MessageAlertSources() = default;

    // False once the account or its client changed since the sync came.
    virtual bool isCurrent() = 0;
    // Throws MatrixServiceError "Matrix client not initialized" without a client.
    virtual QString ownUserId() = 0;
    virtual std::optional<QString> openRoomId() = 0;
    virtual std::optional<AlertRoom> room(const QString& roomId) = 0;
    // Throws when no lookup knows the room.
    virtual AlertInvitation invitation(const QString& roomId, const QString& ownUserId) = 0;
    virtual AlertSender sender(const QString& roomId, const QString& senderId) = 0;
    virtual RoomPushRuleState pushRule(const QString& roomId) = 0;
    // The join text of a member event, its previous content inferred from
    // the room's open timeline and the sync's events of the room.
    virtual std::optional<QString> memberJoinBody(const QString& roomId, const platform::matrix::StoredEvent& event,
                                                  const std::vector<platform::matrix::StoredEvent>& syncTimeline) = 0;
    // The stored or fetched event, decrypted when the keys are at hand; none
    // when neither has it or the lookup failed.
    virtual QCoro::Task<std::optional<platform::matrix::StoredEvent>> lookupEvent(QString roomId,
                                                                                  QString eventId) = 0;
    // The readable body of the room's shown message of that event.
    virtual std::optional<QString> projectedBody(const QString& roomId, const QString& eventId) = 0;
    virtual NotificationSettings settings(const QString& ownUserId) = 0;
    // Starts the social network's alert of the event without waiting for it.
    // readable: the decrypted copy of an encrypted event, when there is one.
    virtual void startSocialAlert(const QString& roomId, const platform::matrix::StoredEvent& event,
                                  const std::optional<platform::matrix::StoredEvent>& readable) = 0;
};

} // namespace tessaly::core
