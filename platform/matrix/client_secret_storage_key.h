#pragma once

#include "platform/matrix/crypto/wiped_string.h"

#include <string>
#include <string_view>

namespace tessaly::platform::matrix {

// An unlocked secret-storage key: its id and its 32 raw bytes. The bytes are
// wiped when the object goes; they never appear in a log line or a what().
class SecretStorageKey {
public:
    // Throws std::invalid_argument for an empty id or a key that is not 32 bytes.
    SecretStorageKey(std::string keyId, std::string bytes);
    SecretStorageKey(const SecretStorageKey& other);
    SecretStorageKey(SecretStorageKey&& other) noexcept;
    SecretStorageKey& operator=(const SecretStorageKey& other);
    SecretStorageKey& operator=(SecretStorageKey&& other) noexcept;
    ~SecretStorageKey();

    const std::string& keyId() const { return keyId_; }
    std::string_view bytes() const { return bytes_; }
    // The key as the user writes it down.
    std::string recoveryKey() const;

private:
    void wipe();

    std::string keyId_;
    std::string bytes_;
};

using crypto::wipeString;
using crypto::WipeOnExit;

} // namespace tessaly::platform::matrix
