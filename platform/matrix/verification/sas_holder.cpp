#include "platform/matrix/verification/sas_holder.h"

#include "platform/matrix/crypto/olm_support.h"
#include "platform/matrix/crypto/unpadded_base64.h"

#include <olm/sas.h>

namespace tessaly::platform::matrix::verification {

namespace detail = crypto::detail;

namespace {

using MacCall = std::size_t (*)(::OlmSAS*, const void*, std::size_t, const void*, std::size_t, void*, std::size_t);

std::size_t checked(const ::OlmSAS* sas, std::size_t result)
{
    if (result == olm_error())
        throw crypto::toOlmError(olm_sas_last_error(sas), crypto::OlmStep::general);
    return result;
}

// The SAS calls fill the whole buffer and return 0 rather than a length.
template <typename Call>
std::string filled(const ::OlmSAS* sas, std::size_t length, Call call)
{
    std::string out(length, '\0');
    checked(sas, call(out.data(), out.size()));
    return out;
}

// libolm decodes the first key-length characters of whatever it is given
// without checking them, so a malformed key would only show as a mismatch.
void checkTheirKey(std::string_view key, std::size_t length)
{
    const bool wellFormed = key.size() == length && crypto::decodeBase64(key).has_value();
    if (!wellFormed)
        throw crypto::OlmError(crypto::OlmError::Kind::badMessage, crypto::OlmError::Recovery::none, {},
                               "the other device's SAS key is no unpadded base64 key");
}

MacCall macCall(SasMacMethod method)
{
    return method == SasMacMethod::hkdfHmacSha256V2 ? olm_sas_calculate_mac_fixed_base64 : olm_sas_calculate_mac;
}

} // namespace

std::optional<SasMacMethod> sasMacMethod(std::string_view name)
{
    if (name == "hkdf-hmac-sha256.v2")
        return SasMacMethod::hkdfHmacSha256V2;
    if (name == "hkdf-hmac-sha256")
        return SasMacMethod::hkdfHmacSha256;
    return std::nullopt;
}

SasHolder::SasHolder()
    : handle_(detail::allocate(olm_sas_size(), olm_sas, [](::OlmSAS* sas) { olm_clear_sas(sas); }))
{
}

SasHolder SasHolder::create()
{
    SasHolder holder;
    detail::WipedBuffer random = detail::randomBuffer(olm_create_sas_random_length(holder.raw()));
    checked(holder.raw(), olm_create_sas(holder.raw(), random.data(), random.size()));
    return holder;
}

std::string SasHolder::publicKey() const
{
    return filled(raw(), olm_sas_pubkey_length(raw()),
                  [&](char* out, std::size_t size) { return olm_sas_get_pubkey(raw(), out, size); });
}

void SasHolder::setTheirKey(std::string_view theirPublicKey)
{
    checkTheirKey(theirPublicKey, olm_sas_pubkey_length(raw()));
    // libolm decodes the key in place.
    detail::WipedBuffer key(theirPublicKey);
    checked(raw(), olm_sas_set_their_key(raw(), key.data(), key.size()));
}

bool SasHolder::hasTheirKey() const
{
    return olm_sas_is_their_key_set(raw()) != 0;
}

std::vector<std::uint8_t> SasHolder::generateBytes(std::string_view info, std::size_t count) const
{
    std::vector<std::uint8_t> bytes(count);
    checked(raw(), olm_sas_generate_bytes(raw(), info.data(), info.size(), bytes.data(), bytes.size()));
    return bytes;
}

std::string SasHolder::calculateMac(std::string_view input, std::string_view info, SasMacMethod method) const
{
    const MacCall call = macCall(method);
    return filled(raw(), olm_sas_mac_length(raw()), [&](char* out, std::size_t size) {
        return call(raw(), input.data(), input.size(), info.data(), info.size(), out, size);
    });
}

} // namespace tessaly::platform::matrix::verification
