#pragma once

#include <stdexcept>
#include <string>

namespace tessaly::platform::matrix::crypto {

// Why a room event stayed encrypted.
class DecryptionError : public std::runtime_error {
public:
    enum class Kind {
        unsupportedAlgorithm,
        malformed,
        missingSession,      // no key for the session yet: ask for it
        withheld,            // the sender told us it will not send the key
        unknownMessageIndex, // the key we hold starts later than this message
        replayed,            // the same message index seen with another event
        forged,              // the plaintext names another room or sender key
        integrity,           // the ciphertext fails its MAC
    };

    DecryptionError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

} // namespace tessaly::platform::matrix::crypto
