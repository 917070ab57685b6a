#pragma once

#include <QHash>
#include <QString>
#include <optional>

namespace tessaly::platform::matrix {
class MatrixClient;
class Room;
} // namespace tessaly::platform::matrix

namespace tessaly::features::home {

// The room beside the pane as its tabs read it: the client's live room, the
// signed-in user, and the levels this pane set that the room's state may not
// show yet (the server took them; the sync brings them later).
class PaneRoom {
public:
    const QString& roomId() const { return roomId_; }
    // Another room forgets the levels set for the old one.
    void setRoomId(const QString& roomId);

    // None while there is no room service or the client lacks the room.
    std::optional<platform::matrix::Room> room() const;
    platform::matrix::MatrixClient* client() const;
    QString ownUserId() const;
    // The level this pane set, else the room's; 0 without a room.
    int levelOf(const QString& userId) const;
    // The same over the room at hand: a list of thousands looks it up once.
    int levelOf(const QString& userId, const platform::matrix::Room& live) const;
    void setLevel(const QString& userId, int level) { levels_.insert(userId, level); }

private:
    QString roomId_;
    QHash<QString, int> levels_;
};

} // namespace tessaly::features::home
