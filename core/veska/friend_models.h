#pragma once

#include "core/veska/model_json.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>

namespace tessaly::core {

// One friend, i.e. a direct-chat peer. Written to JSON, never read from it.
class FriendDto {
public:
    struct Fields {
        QString id; // the friend's Matrix user id
        QString userId; // the current user's Matrix id
        QString friendId;
        QString matrixId;
        QString displayName;
        std::optional<QString> avatarUrl;
        QDateTime createdAt; // last event of the direct room, else the time of building
        bool operator==(const Fields&) const = default;
    };

    explicit FriendDto(Fields fields) : f_(std::move(fields)) {}

    const QString& id() const { return f_.id; }
    const QString& userId() const { return f_.userId; }
    const QString& friendId() const { return f_.friendId; }
    const QString& matrixId() const { return f_.matrixId; }
    const QString& displayName() const { return f_.displayName; }
    const std::optional<QString>& avatarUrl() const { return f_.avatarUrl; }
    const QDateTime& createdAt() const { return f_.createdAt; }

    ModelJson toJson() const;

    bool operator==(const FriendDto&) const = default;

private:
    Fields f_;
};

// One pending connection request. Written to JSON, never read from it.
class FriendRequestDto {
public:
    struct Fields {
        QString id; // the room id of the invitation
        QString senderId;
        QString receiverId;
        QString status;
        QString message; // display line
        QDateTime createdAt;
        QDateTime updatedAt;
        bool operator==(const Fields&) const = default;
    };

    explicit FriendRequestDto(Fields fields) : f_(std::move(fields)) {}

    const QString& id() const { return f_.id; }
    const QString& senderId() const { return f_.senderId; }
    const QString& receiverId() const { return f_.receiverId; }
    const QString& status() const { return f_.status; }
    const QString& message() const { return f_.message; }
    const QDateTime& createdAt() const { return f_.createdAt; }
    const QDateTime& updatedAt() const { return f_.updatedAt; }

    ModelJson toJson() const;

    bool operator==(const FriendRequestDto&) const = default;

private:
    Fields f_;
};

} // namespace tessaly::core
