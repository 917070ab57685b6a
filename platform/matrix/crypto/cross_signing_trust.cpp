#include "platform/matrix/crypto/cross_signing_trust.h"

#include "platform/matrix/crypto/cross_signing.h"
#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/crypto/signed_json.h"

namespace tessaly::platform::matrix::crypto {
namespace {

// A record whose key object is what it claims: its user, its public key, the usage.
bool isKey(const StoredCrossSigningKey& key, KeyUsage usage, const std::string& userId)
{
    return key.userId == userId && textOf(key.key, "user_id") == userId && !key.publicKey.empty()
           && crossSigningPublicKeyOf(key.key) == key.publicKey && hasUsage(key.key, usage);
}

bool isSignedBy(const nlohmann::ordered_json& object, const StoredCrossSigningKey& signer)
{
    return hasValidSignature(object, signer.userId, signer.publicKey, signer.publicKey);
}

// The sub-key is the user's `usage` key and carries their master key's signature.
bool isVouchedByMaster(const StoredCrossSigningKey& subKey, KeyUsage usage, const StoredCrossSigningKey& master)
{
    return isKey(master, KeyUsage::master, master.userId) && isKey(subKey, usage, master.userId)
           && isSignedBy(subKey.key, master);
}

} // namespace

CrossSigningIdentity identityOf(std::vector<StoredCrossSigningKey> keys)
{
    CrossSigningIdentity identity;
    for (StoredCrossSigningKey& key : keys) {
        if (hasUsage(key.key, KeyUsage::master))
            identity.master = std::move(key);
        else if (hasUsage(key.key, KeyUsage::selfSigning))
            identity.selfSigning = std::move(key);
        else if (hasUsage(key.key, KeyUsage::userSigning))
            identity.userSigning = std::move(key);
    }
    return identity;
}

bool isIdentityVerified(const StoredCrossSigningKey& master, const CrossSigningIdentity& own)
{
    if (master.blocked)
        return false;
    if (master.verified)
        return true;
    return own.master && own.userSigning && own.master->verified && !own.master->blocked
           && isUserVerified(master, *own.userSigning, *own.master);
}

bool isDeviceCrossSigned(const StoredDevice& device, const StoredCrossSigningKey& selfSigningKey,
                         const StoredCrossSigningKey& masterKey)
{
    return device.userId == masterKey.userId && textOf(device.keys, "user_id") == device.userId
           && textOf(device.keys, "device_id") == device.deviceId
           && isVouchedByMaster(selfSigningKey, KeyUsage::selfSigning, masterKey)
           && isSignedBy(device.keys, selfSigningKey);
}

bool isUserVerified(const StoredCrossSigningKey& theirMaster, const StoredCrossSigningKey& ourUserSigningKey,
                    const StoredCrossSigningKey& ourMaster)
{
    return isVouchedByMaster(ourUserSigningKey, KeyUsage::userSigning, ourMaster)
           && isKey(theirMaster, KeyUsage::master, theirMaster.userId)
           && isSignedBy(theirMaster.key, ourUserSigningKey);
}

TrustState trustStateOf(const StoredDevice& device, const CrossSigningIdentity& owner, const CrossSigningIdentity& own)
{
    if (device.blocked)
        return TrustState::blocked;
    if (device.verified)
        return TrustState::verifiedLocally;
    if (!owner.master || !owner.selfSigning || !isDeviceCrossSigned(device, *owner.selfSigning, *owner.master))
        return TrustState::unverified;
    return isIdentityVerified(*owner.master, own) ? TrustState::crossSignedByVerifiedIdentity
                                                  : TrustState::crossSignedByUnverifiedIdentity;
}

} // namespace tessaly::platform::matrix::crypto
