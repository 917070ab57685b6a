#pragma once

#include "platform/matrix/matrix_client.h"
#include "platform/matrix/room.h"

#include <string>

namespace tessaly::core {

// How many of the `counted` events the homeserver counts as unread are call
// signalling once decrypted. A server cannot read an encrypted event and
// counts it as a message; the call service rings for those events instead.
int unreadCallSignalling(const platform::matrix::Room& room, platform::matrix::MatrixClient* client,
                         const std::string& ownUserId, long long counted);

} // namespace tessaly::core
