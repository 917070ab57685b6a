#pragma once

#include "platform/matrix/crypto/sender_trust.h"
#include "platform/matrix/sync_changes.h"

#include <optional>

namespace tessaly::platform::matrix {

// An m.room.encrypted event as read, with the trust in its sender; an event
// that could not be decrypted is marked m.bad.encrypted and has no trust, one
// sent with another sender's session is marked too and keeps senderMismatch.
struct DecryptedEvent : StoredEvent {
    std::optional<crypto::SenderTrust> senderTrust;
};

} // namespace tessaly::platform::matrix
