#pragma once

#include <QString>
#include <exception>
#include <stdexcept>

namespace tessaly::core {
class MatrixRoomService;
}

namespace tessaly::features::chat {

// A poll, task or thread action refused before or after its send, with the
// sentence the user sees.
class RoomActionRefused : public std::runtime_error {
public:
    explicit RoomActionRefused(const QString& message);
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

// The room service, for a room the signed-in account has joined; refused
// while there is no service, no client or no such membership, so that a
// skipped send is never reported as done.
core::MatrixRoomService& joinedRoomService(const QString& roomId);

// The event id of a send; the service answers an empty one when it skipped
// the send, which is refused.
QString sentEventId(const QString& eventId);

// Recalls a message of the thread views, whose timeline shows what became of
// it; skipped while there is no room service.
void recallThreadMessage(const QString& roomId, const QString& eventId);

} // namespace tessaly::features::chat
