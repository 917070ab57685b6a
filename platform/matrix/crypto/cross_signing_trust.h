#pragma once

#include "platform/matrix/crypto/crypto_store.h"

#include <optional>
#include <vector>

namespace tessaly::platform::matrix::crypto {

// Whether the device's keys carry a valid signature of selfSigningKey, which
// carries a valid signature of masterKey: usages right, each record's public
// key the one in its key object, one user id throughout.
bool isDeviceCrossSigned(const StoredDevice& device, const StoredCrossSigningKey& selfSigningKey,
                         const StoredCrossSigningKey& masterKey);

// Whether their master key carries a valid signature of our user-signing key,
// which carries a valid signature of our master key. Whether our master key
// is to be trusted is the caller's question.
bool isUserVerified(const StoredCrossSigningKey& theirMaster, const StoredCrossSigningKey& ourUserSigningKey,
                    const StoredCrossSigningKey& ourMaster);

// A user's cross-signing keys as far as we know them.
struct CrossSigningIdentity {
    std::optional<StoredCrossSigningKey> master;
    std::optional<StoredCrossSigningKey> selfSigning;
    std::optional<StoredCrossSigningKey> userSigning;
};

// The user's keys sorted by usage.
CrossSigningIdentity identityOf(std::vector<StoredCrossSigningKey> keys);

// Their master key was verified here and is not blocked, or our verified
// master key vouches for it through our user-signing key.
bool isIdentityVerified(const StoredCrossSigningKey& master, const CrossSigningIdentity& own);

enum class TrustState {
    verifiedLocally,
    crossSignedByVerifiedIdentity,
    crossSignedByUnverifiedIdentity,
    unverified,
    blocked,
};

// The device's trust, from its own flags first, then its owner's identity.
// An identity is verified when its master key was verified here and is not
// blocked, or when our verified master key vouches for it through our
// user-signing key. Pass our own identity as `owner` for our own devices.
TrustState trustStateOf(const StoredDevice& device, const CrossSigningIdentity& owner,
                        const CrossSigningIdentity& own);

} // namespace tessaly::platform::matrix::crypto
