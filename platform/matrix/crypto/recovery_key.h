#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tessaly::platform::matrix::crypto {

// The length of a secret storage key shown to the user as a recovery key.
inline constexpr std::size_t kRecoveryKeyLength = 32;

// Why a typed recovery key was refused. The message says what is wrong in
// words the user can act on; it never quotes the key or any part of it.
class RecoveryKeyError : public std::invalid_argument {
public:
    enum class Kind {
        wrongLength,  // too short or too long (a character missing or one too many)
        badCharacter, // a character that base58 does not use, such as 0, O, I or l
        wrongPrefix,  // decodes, but is not a Matrix recovery key
        wrongParity,  // a mistyped character
    };

    RecoveryKeyError(Kind kind, const std::string& message) : std::invalid_argument(message), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// The recovery key for a 32-byte key, in the Matrix key
// representation: bytes 0x8B 0x01, the key, a parity byte that
// makes all of them XOR to zero, in base58 (Bitcoin alphabet), in groups of
// four characters separated by single spaces. Raises std::invalid_argument
// unless the key is 32 bytes.
std::string encodeRecoveryKey(std::string_view key);

// The 32-byte key a recovery key stands for. Whitespace anywhere is ignored.
// Raises RecoveryKeyError for anything else that is not a recovery key.
std::string decodeRecoveryKey(std::string_view recoveryKey);

} // namespace tessaly::platform::matrix::crypto
