#include "platform/matrix/crypto/cross_signing_seeds.h"

#include "platform/matrix/crypto/pickle_seal.h"
#include "platform/matrix/crypto/wiped_string.h"

namespace tessaly::platform::matrix::crypto {
namespace {

std::string sealSeed(const PkSigning& key, const char* name, const PickleKey& pickleKey)
{
    const WipedString seed(exportSeed(key));
    return sealWithPickleKey(pickleKey, name, seed.str());
}

PkSigning openSeed(const std::string& sealed, const char* name, const PickleKey& pickleKey)
{
    const WipedString seed(openWithPickleKey(pickleKey, name, sealed));
    return importSeed(seed.str());
}

} // namespace

StoredCrossSigningSeeds sealCrossSigningSeeds(const CrossSigningKeys& keys, const PickleKey& pickleKey)
{
    return {sealSeed(keys.key(KeyUsage::master), kMasterKeySecretName, pickleKey),
            sealSeed(keys.key(KeyUsage::selfSigning), kSelfSigningKeySecretName, pickleKey),
            sealSeed(keys.key(KeyUsage::userSigning), kUserSigningKeySecretName, pickleKey)};
}

CrossSigningKeys openCrossSigningSeeds(const StoredCrossSigningSeeds& seeds, std::string userId,
                                       const PickleKey& pickleKey)
{
    return CrossSigningKeys(std::move(userId), openSeed(seeds.master, kMasterKeySecretName, pickleKey),
                            openSeed(seeds.selfSigning, kSelfSigningKeySecretName, pickleKey),
                            openSeed(seeds.userSigning, kUserSigningKeySecretName, pickleKey));
}

} // namespace tessaly::platform::matrix::crypto
