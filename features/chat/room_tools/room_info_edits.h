#pragma once

#include <QCoroTask>
#include <QString>

namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::features::chat {

// What changed of a room's name and topic, sent as the room's own state, so
// every member sees it. A blank name leaves the name alone; an empty topic
// clears it. Throws the server's refusal; nothing is sent when nothing changed.
struct RoomInfoEdit {
    QString roomId;
    QString currentName;
    QString currentTopic;
    QString name;
    QString topic;
};
QCoro::Task<void> applyRoomInfoEdit(platform::matrix::MatrixClient& client, RoomInfoEdit edit);

} // namespace tessaly::features::chat
