#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>

namespace tessaly::features::chat {

// A user's request to mark a room read, as every view tells it.
struct RoomReadAnswer {
    // The server took the read marker.
    bool marked = false;
    QString text;
};

// Moves the room's read marker to its newest event and, once the server took
// it, opens the room's threads on this device. False without a room service,
// while the app is in the background, or when the server was not told.
QCoro::Task<bool> markRoomReadOnServer(QString roomId);

// Runs the marking (markRoomReadOnServer, or a test's) and answers with the
// sentence to show: done only once the server took it, one sentence for
// every failure, a throw included. The name is the room's as the view shows it.
QCoro::Task<RoomReadAnswer> askRoomRead(std::function<QCoro::Task<bool>(QString)> mark, QString roomId,
                                        QString roomName);

} // namespace tessaly::features::chat
