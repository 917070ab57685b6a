#pragma once

#include <QCoroTask>
#include <QString>

namespace tessaly::features::chat {

// A pin toggle as the user reads of it.
struct MessagePinAnswer {
    // The server took the room's new pinned list.
    bool done = false;
    QString text;
};

// Pins a message of a room the account has joined, or unpins a pinned one,
// and answers once the server took the room's new pinned list. Every failure
// (no room service, a room not joined, a missing right, a refused write) has
// the one sentence; nothing throws.
QCoro::Task<MessagePinAnswer> toggleMessagePin(QString roomId, QString eventId);

} // namespace tessaly::features::chat
