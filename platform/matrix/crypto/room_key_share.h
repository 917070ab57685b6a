#pragma once

#include "platform/matrix/crypto/cross_signing_trust.h"

namespace tessaly::platform::matrix::crypto {

// What a device gets of a room key we share: the key, or a withheld notice
// with the code of that name.
enum class RoomKeyShare { share, blacklisted, unverified };

// Blocked devices get nothing. Nor does any device of a user whose verified
// identity changed until we acknowledge it, nor a device of a user we
// verified that their identity does not vouch for. Our own devices count the
// same once our identity is verified, also after it changed, unless the user
// confirmed the device as theirs: the server can list any device under our
// account. Everyone else gets the key; `own` is our identity.
RoomKeyShare roomKeyShareFor(const StoredDevice& device, const CrossSigningIdentity& owner,
                             const CrossSigningIdentity& own, bool ourDevice);

} // namespace tessaly::platform::matrix::crypto
