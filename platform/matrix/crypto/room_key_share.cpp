#include "platform/matrix/crypto/room_key_share.h"

namespace tessaly::platform::matrix::crypto {

RoomKeyShare roomKeyShareFor(const StoredDevice& device, const CrossSigningIdentity& owner,
                             const CrossSigningIdentity& own, bool ourDevice)
{
    if (device.blocked)
        return RoomKeyShare::blacklisted;
    if (ourDevice && device.ownerConfirmed)
        return RoomKeyShare::share;
    const bool changed = owner.master && owner.master->identityChanged;
    if (changed && !ourDevice)
        return RoomKeyShare::unverified;
    // Our verified identity still binds our devices once the server lists
    // another: else it would open them by publishing keys of its own.
    const bool binding = owner.master && (isIdentityVerified(*owner.master, own) || (ourDevice && changed));
    if (!binding)
        return RoomKeyShare::share;
    const TrustState trust = trustStateOf(device, owner, own);
    return trust == TrustState::verifiedLocally || trust == TrustState::crossSignedByVerifiedIdentity
               ? RoomKeyShare::share
               : RoomKeyShare::unverified;
}

} // namespace tessaly::platform::matrix::crypto
