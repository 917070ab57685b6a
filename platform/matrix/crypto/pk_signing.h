#pragma once

#include "platform/matrix/crypto/olm_handle.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

struct OlmPkSigning;

namespace tessaly::platform::matrix::crypto {

namespace detail {
class WipedBuffer;
}

// An ed25519 key pair made from a seed (libolm's PK signing), as the
// cross-signing keys are. The seed is kept, wiped, to be exported.
class PkSigning {
public:
    static PkSigning generate();
    // Throws std::invalid_argument unless the seed has seedLength() bytes.
    static PkSigning fromSeed(std::string_view seed);
    static std::size_t seedLength();

    PkSigning(PkSigning&&) noexcept;
    PkSigning& operator=(PkSigning&&) noexcept;
    ~PkSigning();

    // Unpadded base64.
    const std::string& publicKey() const { return publicKey_; }
    // The raw seed bytes.
    std::string seed() const;
    // Unpadded base64 ed25519 signature of the message.
    std::string sign(std::string_view message) const;

private:
    PkSigning();
    OlmHandle<::OlmPkSigning> handle_;
    std::unique_ptr<detail::WipedBuffer> seed_;
    std::string publicKey_;
};

} // namespace tessaly::platform::matrix::crypto
