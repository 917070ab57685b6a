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
    // Our own verified identity, replaced by one we never verified, still
    // binds: else the server would open our devices by publishing new keys.
    if (!owner.master || !(isIdentityVerified(*owner.master, own) || (ourDevice && changed)))
        return RoomKeyShare::share;
    const TrustState trust = trustStateOf(device, owner, own);
    return trust == TrustState::verifiedLocally || trust == TrustState::crossSignedByVerifiedIdentity
               ? RoomKeyShare::share
               : RoomKeyShare::unverified;
}

} // namespace tessaly::platform::matrix::crypto
