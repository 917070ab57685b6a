#pragma once

#include "platform/matrix/crypto/pickle_key.h"

#include <string>
#include <string_view>

namespace tessaly::platform::matrix::crypto {

// A secret kept in the crypto store, sealed with the pickle key: AES-CTR and
// HMAC under keys derived from it and the secret's name, so it opens only
// under the name it was sealed with.
std::string sealWithPickleKey(const PickleKey& pickleKey, std::string_view name, std::string_view secret);

// The secret in the clear, for the caller to wipe. Throws SecretStorageError
// when it does not open with the pickle key under that name.
std::string openWithPickleKey(const PickleKey& pickleKey, std::string_view name, const std::string& sealed);

} // namespace tessaly::platform::matrix::crypto
