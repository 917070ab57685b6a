#pragma once

#include "core/matrix/session_rooms.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace tessaly::core {
class MatrixService;
}

namespace tessaly::features::settings {

// The signed-in account as headers show it.
struct OwnAccountIdentity {
    // Empty without a client or a user.
    QString userId;
    // Never empty.
    QString displayName;
    // A Matrix content address as stored.
    std::optional<QString> avatarUrl;

    bool operator==(const OwnAccountIdentity&) const = default;
};

// The account's own member of one room.
struct OwnRoomMember {
    std::optional<QString> displayName;
    std::optional<QString> avatarUrl;
};

// The own member of the next room in the client's order; none once every
// room was walked.
using NextOwnRoomMember = std::function<std::optional<OwnRoomMember>()>;

// The first candidate that reads as a name, trimmed; else the id's local
// part, else "Tài khoản Doanh nghiệp".
QString resolveOwnDisplayName(const QString& userId, const QList<std::optional<QString>>& candidates);

// From memory only: the remembered identity first, then the rooms' own
// members, walked only until a name is accepted.
OwnAccountIdentity readOwnAccountIdentity(const QString& userId, const std::optional<core::PeerIdentity>& remembered,
                                          const NextOwnRoomMember& nextRoomMember);
OwnAccountIdentity readOwnAccountIdentity(const core::MatrixService& service);

} // namespace tessaly::features::settings
