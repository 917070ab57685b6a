#pragma once

#include "platform/matrix/sync_changes.h"

#include <string>

namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::core {

// A stored event as the device can read it now: an encrypted one decrypted
// with a room key the device already holds (nobody is asked for one), else
// unchanged.
platform::matrix::StoredEvent decryptWithHeldKeys(platform::matrix::MatrixClient* client, const std::string& roomId,
                                                  platform::matrix::StoredEvent event);

} // namespace tessaly::core
