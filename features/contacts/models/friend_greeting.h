#pragma once

#include <QString>
#include <optional>

namespace tessaly::features::contacts {

// The user id a typed text connects to: the text itself when it is a full
// Matrix id, else the text without any "@" on the given server.
QString directConnectTarget(const QString& typed, const QString& serverName);

// The greeting a friend request sends, and what the sender sees once it went.
struct FriendGreeting {
    QString ownName;
    QString otherName;

    // ownMemberName: the own member's name in the request's room, if the room
    // is known; names that read as raw ids fall back to the localparts.
    static FriendGreeting between(const std::optional<QString>& ownMemberName, const QString& ownUserId,
                                  const std::optional<QString>& otherDisplayName, const QString& otherUserId);

    QString text() const;
    QString sentText() const;
};

} // namespace tessaly::features::contacts
