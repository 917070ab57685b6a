#pragma once

#include "platform/matrix/room.h"

#include <QCoroTask>
#include <QString>

namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::core {

// The steps around creating a room or taking up an old one; each reads the
// client only before it first waits.

// Waits (at most 4 s) until a sync brought the room; never fails.
QCoro::Task<void> awaitRoomKnown(platform::matrix::MatrixClient& client, QString roomId);
// Joins the one-to-one room again and invites the user back when gone;
// empty when we could not join the room again.
QCoro::Task<QString> joinExistingDM(platform::matrix::MatrixClient& client, platform::matrix::Room room,
                                    QString userId);
// Adds the room to the user's entry of our m.direct.
QCoro::Task<void> recordDirectRoom(platform::matrix::MatrixClient& client, QString userId, QString roomId);

} // namespace tessaly::core
