#include "platform/matrix/crypto/passphrase_key.h"

#include "platform/crypto/crypto_error.h"

#include <openssl/evp.h>

#include <climits>

namespace tessaly::platform::matrix::crypto {
namespace {

using ParametersKind = PassphraseParametersError::Kind;

// A JSON integer; values beyond int64 read as INT64_MAX, too big for anything here.
std::int64_t clampedInteger(const nlohmann::ordered_json& value)
{
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(INT64_MAX))
        return INT64_MAX;
    return value.get<std::int64_t>();
}

[[noreturn]] void refuseBits(std::int64_t bits)
{
    throw PassphraseParametersError(ParametersKind::badBits,
                                    "passphrase key bits must be a multiple of 8 from 8 to 512, not "
                                        + std::to_string(bits));
}

} // namespace

void validatePbkdf2Parameters(const Pbkdf2Parameters& parameters)
{
    if (parameters.iterations < 1 || parameters.iterations > kMaxPassphraseIterations)
        throw PassphraseParametersError(ParametersKind::badIterations,
                                        "passphrase key iterations must be between 1 and "
                                            + std::to_string(kMaxPassphraseIterations) + ", not "
                                            + std::to_string(parameters.iterations));
    if (parameters.bits <= 0 || parameters.bits % 8 != 0 || parameters.bits > kMaxPassphraseKeyBits)
        refuseBits(parameters.bits);
    if (parameters.salt.size() > std::size_t(INT_MAX))
        throw PassphraseParametersError(ParametersKind::malformed, "passphrase key salt is too long");
}

Pbkdf2Parameters pbkdf2ParametersFrom(const nlohmann::ordered_json& passphrase)
{
    if (!passphrase.is_object())
        throw PassphraseParametersError(ParametersKind::malformed, "passphrase description is not an object");
    const auto algorithm = passphrase.find("algorithm");
    if (algorithm == passphrase.end() || !algorithm->is_string() || algorithm->get<std::string>() != kPbkdf2Algorithm)
        throw PassphraseParametersError(ParametersKind::unsupportedAlgorithm, "passphrase algorithm is not m.pbkdf2");

    Pbkdf2Parameters parameters;
    const auto salt = passphrase.find("salt");
    if (salt == passphrase.end() || !salt->is_string())
        throw PassphraseParametersError(ParametersKind::malformed, "passphrase description has no salt");
    parameters.salt = salt->get<std::string>();

    // Integers only: 1.5 or "100000" are refused, not rounded or parsed.
    const auto iterations = passphrase.find("iterations");
    if (iterations == passphrase.end() || !iterations->is_number_integer())
        throw PassphraseParametersError(ParametersKind::malformed, "passphrase description has no whole number of iterations");
    parameters.iterations = clampedInteger(*iterations);

    const auto bits = passphrase.find("bits");
    if (bits != passphrase.end() && !bits->is_null()) {
        if (!bits->is_number_integer())
            throw PassphraseParametersError(ParametersKind::badBits, "passphrase key bits is not a whole number");
        const std::int64_t value = clampedInteger(*bits);
        if (value < INT_MIN || value > INT_MAX)
            refuseBits(value);
        parameters.bits = int(value);
    }
    validatePbkdf2Parameters(parameters);
    return parameters;
}

nlohmann::ordered_json toJson(const Pbkdf2Parameters& parameters)
{
    return nlohmann::ordered_json{
        {"algorithm", kPbkdf2Algorithm},
        {"salt", parameters.salt},
        {"iterations", parameters.iterations},
        {"bits", parameters.bits},
    };
}

std::string derivePassphraseKey(std::string_view passphrase, const Pbkdf2Parameters& parameters)
{
    validatePbkdf2Parameters(parameters);
    if (passphrase.size() > std::size_t(INT_MAX))
        throw std::invalid_argument("passphrase is too long");
    std::string key(std::size_t(parameters.bits / 8), '\0');
    if (PKCS5_PBKDF2_HMAC(passphrase.data(), int(passphrase.size()),
                          reinterpret_cast<const unsigned char*>(parameters.salt.data()), int(parameters.salt.size()),
                          int(parameters.iterations), EVP_sha512(), int(key.size()),
                          reinterpret_cast<unsigned char*>(key.data()))
        != 1)
        throw platform::crypto::CryptoError("PBKDF2-HMAC-SHA-512 failed");
    return key;
}

} // namespace tessaly::platform::matrix::crypto
