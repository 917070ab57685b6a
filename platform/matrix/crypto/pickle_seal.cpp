#include "platform/matrix/crypto/pickle_seal.h"

#include "platform/matrix/crypto/secret_storage.h"

namespace tessaly::platform::matrix::crypto {

std::string sealWithPickleKey(const PickleKey& pickleKey, std::string_view name, std::string_view secret)
{
    return encryptSecret(pickleKey.bytes(), name, secret).dump();
}

std::string openWithPickleKey(const PickleKey& pickleKey, std::string_view name, const std::string& sealed)
{
    const nlohmann::ordered_json encrypted = nlohmann::ordered_json::parse(sealed, nullptr, false);
    return decryptSecret(pickleKey.bytes(), name, encrypted);
}

} // namespace tessaly::platform::matrix::crypto
