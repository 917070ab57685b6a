#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tessaly::platform::matrix::crypto {

inline constexpr const char* kPbkdf2Algorithm = "m.pbkdf2";
inline constexpr int kDefaultPassphraseKeyBits = 256;
inline constexpr int kMaxPassphraseKeyBits = 512;
// The count comes from account data the server can rewrite; uncapped, an
// unlock could run for hours. Twenty times what we write ourselves, about
// six seconds on a desktop core.
inline constexpr std::int64_t kMaxPassphraseIterations = 10'000'000;

// A passphrase description that cannot be used: not m.pbkdf2, a missing or
// wrongly typed member, or numbers no sane client writes. Never holds the
// passphrase.
class PassphraseParametersError : public std::invalid_argument {
public:
    enum class Kind {
        unsupportedAlgorithm,
        malformed,     // missing or wrongly typed salt or iterations
        badIterations, // less than 1, or more than kMaxPassphraseIterations
        badBits,       // not a positive multiple of 8, or more than 512
    };

    PassphraseParametersError(Kind kind, const std::string& message) : std::invalid_argument(message), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// The `passphrase` member of a secret storage key description (m.pbkdf2).
struct Pbkdf2Parameters {
    std::string salt; // used as its UTF-8 bytes
    std::int64_t iterations = 0;
    int bits = kDefaultPassphraseKeyBits;

    friend bool operator==(const Pbkdf2Parameters&, const Pbkdf2Parameters&) = default;
};

// Raises PassphraseParametersError for absurd parameters: iterations below 1
// or above kMaxPassphraseIterations, bits not a positive multiple of 8 or above 512.
void validatePbkdf2Parameters(const Pbkdf2Parameters& parameters);

// Reads a `passphrase` object. `bits` may be left out (256). Raises
// PassphraseParametersError for anything it would not derive from.
Pbkdf2Parameters pbkdf2ParametersFrom(const nlohmann::ordered_json& passphrase);
// {"algorithm": "m.pbkdf2", "salt", "iterations", "bits"}.
nlohmann::ordered_json toJson(const Pbkdf2Parameters& parameters);

// PBKDF2-HMAC-SHA-512 of the passphrase (its UTF-8 bytes): bits / 8 bytes.
// Raises PassphraseParametersError for absurd parameters (as
// validatePbkdf2Parameters) and platform::crypto::CryptoError when OpenSSL fails. Takes as long as the
// iteration count asks for (a second or more at the counts clients use):
// run it off the UI thread. Pure, so any number may run at once.
std::string derivePassphraseKey(std::string_view passphrase, const Pbkdf2Parameters& parameters);

} // namespace tessaly::platform::matrix::crypto
