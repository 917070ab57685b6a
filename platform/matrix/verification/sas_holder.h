#pragma once

#include "platform/matrix/crypto/olm_handle.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct OlmSAS;

namespace tessaly::platform::matrix::verification {

// The message authentication codes of m.sas.v1 that we speak.
enum class SasMacMethod {
    hkdfHmacSha256V2, // "hkdf-hmac-sha256.v2"
    hkdfHmacSha256,   // "hkdf-hmac-sha256": the same MAC in libolm's original, non-standard base64
};

// The method named in m.key.verification.start or .accept; nullopt for one we do not speak.
std::optional<SasMacMethod> sasMacMethod(std::string_view name);

// One side's ephemeral curve25519 key pair and, once their key is set, the shared secret.
// Every libolm failure throws crypto::OlmError.
class SasHolder {
public:
    static SasHolder create();

    // Unpadded base64, as sent in m.key.verification.key.
    std::string publicKey() const;
    // Throws OlmError(badMessage) for anything but an unpadded base64 key.
    void setTheirKey(std::string_view theirPublicKey);
    bool hasTheirKey() const;

    // `count` bytes from HKDF over the shared secret with that info string.
    std::vector<std::uint8_t> generateBytes(std::string_view info, std::size_t count) const;
    // Unpadded base64 MAC of `input`, keyed from the shared secret and `info`.
    std::string calculateMac(std::string_view input, std::string_view info, SasMacMethod method) const;

private:
    SasHolder();
    ::OlmSAS* raw() const { return handle_.get(); }

    crypto::OlmHandle<::OlmSAS> handle_;
};

} // namespace tessaly::platform::matrix::verification
