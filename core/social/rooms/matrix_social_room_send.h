#pragma once

#include <QCoroTask>
#include <nlohmann/json.hpp>

#include <string>

namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::core {

// Sends a message event of the social network as it goes to the room: encrypted in an encrypted room,
// never falling back to the clear. No local echo; the event id the homeserver gave (may be empty).
// A new transaction id unless one is given.
QCoro::Task<std::string> sendSocialRoomEvent(platform::matrix::MatrixClient* client, std::string roomId,
                                             std::string type, nlohmann::ordered_json content,
                                             std::string txnId = {});


} // namespace tessaly::core
