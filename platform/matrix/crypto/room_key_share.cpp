#include "platform/matrix/crypto/room_key_share.h"

namespace tessaly::platform::matrix::crypto {

RoomKeyShare roomKeyShareFor(const StoredDevice& device, const CrossSigningIdentity& owner,
                             const CrossSigningIdentity& own, bool ourDevice)
{
    if (device.blocked)
        return RoomKeyShare::blacklisted;
    if (ourDevice)
        return RoomKeyShare::share;
    if (owner.master && owner.master->identityChanged)
        return RoomKeyShare::unverified;
    if (!owner.master || !isIdentityVerified(*owner.master, own))
        return RoomKeyShare::share;
    const TrustState trust = trustStateOf(device, owner, own);
    return trust == TrustState::verifiedLocally || trust == TrustState::crossSignedByVerifiedIdentity
               ? RoomKeyShare::share
               : RoomKeyShare::unverified;
}

} // namespace tessaly::platform::matrix::crypto
