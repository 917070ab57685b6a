#pragma once

#include "platform/matrix/crypto/olm_handle.h"
#include "platform/matrix/crypto/pickle_key.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct OlmAccount;

namespace tessaly::platform::matrix::crypto {

class OlmSessionHolder;

struct IdentityKeys {
    std::string curve25519;
    std::string ed25519;
};

// One key of the account: its id (without algorithm) and its curve25519 public key.
struct PublicKey {
    std::string keyId;
    std::string key;
    bool operator==(const PublicKey&) const = default;
};

// This device's long-term Olm identity and its one-time and fallback keys.
class OlmAccountHolder {
public:
    static OlmAccountHolder create();
    // Throws OlmError(badPickle) when the key does not open the pickle.
    static OlmAccountHolder unpickle(const std::string& pickle, const PickleKey& key);
    std::string pickle(const PickleKey& key) const;

    IdentityKeys identityKeys() const;
    // Unpadded base64 ed25519 signature of the message.
    std::string sign(std::string_view message) const;

    std::size_t maxNumberOfOneTimeKeys() const;
    void generateOneTimeKeys(std::size_t count);
    // The keys not yet marked as published.
    std::vector<PublicKey> oneTimeKeys() const;
    void generateFallbackKey();
    std::optional<PublicKey> unpublishedFallbackKey() const;
    void markKeysAsPublished();
    // Once an inbound session was made from one of our one-time keys.
    void removeOneTimeKeys(OlmSessionHolder& session);

    ::OlmAccount* raw() const { return handle_.get(); }

private:
    OlmAccountHolder();
    OlmHandle<::OlmAccount> handle_;
    // Read out once: an account's identity never changes, and every Olm message names it.
    mutable std::optional<IdentityKeys> identityKeys_;
};

} // namespace tessaly::platform::matrix::crypto
