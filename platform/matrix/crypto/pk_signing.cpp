#include "platform/matrix/crypto/pk_signing.h"

#include "platform/matrix/crypto/olm_support.h"

#include <olm/pk.h>

#include <stdexcept>

// Found by detail::checked through argument-dependent lookup, as in pk_holders.cpp.
static const char* lastErrorName(const ::OlmPkSigning* object)
{
    return olm_pk_signing_last_error(object);
}

namespace tessaly::platform::matrix::crypto {
using namespace detail;

PkSigning::PkSigning()
    : handle_(allocate(olm_pk_signing_size(), olm_pk_signing,
                       [](::OlmPkSigning* object) { olm_clear_pk_signing(object); }))
{
}

PkSigning::PkSigning(PkSigning&&) noexcept = default;
PkSigning& PkSigning::operator=(PkSigning&&) noexcept = default;
PkSigning::~PkSigning() = default;

PkSigning PkSigning::generate()
{
    WipedBuffer random = randomBuffer(seedLength());
    return fromSeed(std::string_view(reinterpret_cast<const char*>(random.data()), random.size()));
}

PkSigning PkSigning::fromSeed(std::string_view seed)
{
    // libolm would silently use the first bytes of a longer seed.
    if (seed.size() != seedLength())
        throw std::invalid_argument("a signing key seed has " + std::to_string(seedLength()) + " bytes");
    PkSigning signing;
    signing.seed_ = std::make_unique<WipedBuffer>(seed);
    ::OlmPkSigning* raw = signing.handle_.get();
    // libolm fills the whole buffer and returns 0, not the length.
    signing.publicKey_.assign(olm_pk_signing_public_key_length(), '\0');
    checked(raw, olm_pk_signing_key_from_seed(raw, signing.publicKey_.data(), signing.publicKey_.size(),
                                              signing.seed_->data(), signing.seed_->size()));
    return signing;
}

std::size_t PkSigning::seedLength()
{
    return olm_pk_signing_seed_length();
}

std::string PkSigning::seed() const
{
    return seed_->str(seed_->size());
}

std::string PkSigning::sign(std::string_view message) const
{
    ::OlmPkSigning* raw = handle_.get();
    return readOut(raw, olm_pk_signature_length(), [&](std::uint8_t* out, std::size_t size) {
        return olm_pk_sign(raw, reinterpret_cast<const std::uint8_t*>(message.data()), message.size(), out, size);
    });
}

} // namespace tessaly::platform::matrix::crypto
