#pragma once

#include "platform/matrix/room.h"
#include "platform/state/computed.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::features::contacts {

// The id of the direct room with a user, found or created on demand; none
// while the room service does not exist.
struct ProfileDirectRoom {
    QCoro::Task<std::optional<QString>> operator()(QString userId) const;
    bool operator==(const ProfileDirectRoom&) const = default;
};

// The joined direct room with a user that already exists, or none; none
// while the room service does not exist or its session is not logged in.
struct ProfileExistingDirectRoom {
    std::optional<platform::matrix::Room> operator()(const QString& userId) const;
    bool operator==(const ProfileExistingDirectRoom&) const = default;
};

// The client's direct-chat room for the user when the viewer has joined it
// and its direct-chat peer is exactly that user.
std::optional<platform::matrix::Room> existingJoinedDirectRoom(platform::matrix::MatrixClient& client,
                                                               const QString& userId);

extern const platform::Provider<platform::Computed<ProfileDirectRoom>> profileDirectRoomProvider;
extern const platform::Provider<platform::Computed<ProfileExistingDirectRoom>> profileExistingDirectRoomProvider;

} // namespace tessaly::features::contacts
