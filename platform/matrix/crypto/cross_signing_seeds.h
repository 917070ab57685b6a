#pragma once

#include "platform/matrix/crypto/cross_signing.h"
#include "platform/matrix/crypto/crypto_store.h"
#include "platform/matrix/crypto/pickle_key.h"

#include <string>

namespace tessaly::platform::matrix::crypto {

// The three seeds, each sealed with the pickle key (AES-CTR and HMAC under
// keys derived from it and the seed's secret name).
StoredCrossSigningSeeds sealCrossSigningSeeds(const CrossSigningKeys& keys, const PickleKey& pickleKey);

// Throws SecretStorageError when a seed does not open with the pickle key,
// std::invalid_argument when what it opens to is no seed.
CrossSigningKeys openCrossSigningSeeds(const StoredCrossSigningSeeds& seeds, std::string userId,
                                       const PickleKey& pickleKey);

} // namespace tessaly::platform::matrix::crypto
