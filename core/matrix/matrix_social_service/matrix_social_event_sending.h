#pragma once

#include <QCoroTask>
#include <QString>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace tessaly::platform::matrix {
class MatrixClient;
class Room;
}

namespace tessaly::core {

// Sends a message event without a local echo, encrypted in a room that ever had encryption;
// the id the server gave it. Fails with the library's error.
QCoro::Task<std::string> sendSocialRoomEvent(platform::matrix::MatrixClient* client, platform::matrix::Room room,
                                             std::string type, nlohmann::ordered_json content);
// The redaction's id. Fails with the library's error.
QCoro::Task<std::string> redactSocialEvent(platform::matrix::MatrixClient* client, std::string roomId,
                                           std::string eventId, std::string reason);

// One of the user's reactions as the client holds it.
struct OwnReaction {
    std::string eventId;
    QString key;
};

// The user's reactions on the target among the room's stored events, not redacted, newest first;
// an encrypted one is read with the keys the client holds.
std::vector<OwnReaction> ownLiveReactions(platform::matrix::MatrixClient& client, const std::string& roomId,
                                          const std::string& targetId);

} // namespace tessaly::core
