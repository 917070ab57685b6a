#include "platform/matrix/client_secret_storage_key.h"

#include "platform/matrix/crypto/recovery_key.h"

#include <stdexcept>
#include <utility>

namespace tessaly::platform::matrix {

SecretStorageKey::SecretStorageKey(std::string keyId, std::string bytes)
    : keyId_(std::move(keyId)), bytes_(std::move(bytes))
{
    if (keyId_.empty() || bytes_.size() != crypto::kRecoveryKeyLength) {
        wipe();
        throw std::invalid_argument("a secret-storage key needs an id and 32 bytes");
    }
}

SecretStorageKey::SecretStorageKey(const SecretStorageKey& other) : keyId_(other.keyId_), bytes_(other.bytes_) {}

SecretStorageKey::SecretStorageKey(SecretStorageKey&& other) noexcept
    : keyId_(std::move(other.keyId_)), bytes_(std::move(other.bytes_))
{
    other.wipe();
}

SecretStorageKey& SecretStorageKey::operator=(const SecretStorageKey& other)
{
    if (this != &other) {
        wipe();
        keyId_ = other.keyId_;
        bytes_ = other.bytes_;
    }
    return *this;
}

SecretStorageKey& SecretStorageKey::operator=(SecretStorageKey&& other) noexcept
{
    if (this != &other) {
        wipe();
        keyId_ = std::move(other.keyId_);
        bytes_ = std::move(other.bytes_);
        other.wipe();
    }
    return *this;
}

SecretStorageKey::~SecretStorageKey()
{
    wipe();
}

std::string SecretStorageKey::recoveryKey() const
{
    return crypto::encodeRecoveryKey(bytes_);
}

void SecretStorageKey::wipe()
{
    wipeString(bytes_);
}

} // namespace tessaly::platform::matrix
