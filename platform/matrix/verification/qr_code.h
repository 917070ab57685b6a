#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessaly::platform::matrix::verification {

// Who the code is for, as the showing device sees it.
enum class QrCodeMode : std::uint8_t {
    // Another user: first our master key, second theirs as we know it.
    verifyingAnotherUser = 0x00,
    // Our other device, while we trust our master key: first the master key,
    // second their device key as we know it.
    selfTrusted = 0x01,
    // Our other device, while we do not trust our master key yet: first our
    // device key, second the master key as we know it.
    selfUntrusted = 0x02,
};

// The payload of a verification QR code of the Matrix protocol.
struct QrCodeData {
    QrCodeMode mode = QrCodeMode::verifyingAnotherUser;
    std::string transactionId;
    std::string firstKey;     // ed25519, unpadded base64 of 32 bytes
    std::string secondKey;    // ed25519, unpadded base64 of 32 bytes
    std::string sharedSecret; // unpadded base64 of at least kQrMinSecretBytes

    bool operator==(const QrCodeData&) const = default;
};

inline constexpr std::size_t kQrKeyBytes = 32;
inline constexpr std::size_t kQrMinSecretBytes = 8;

// A payload that cannot be encoded, or bytes that are no valid payload. The
// message says which part is wrong and never holds key or secret material.
class QrCodeError : public std::runtime_error {
public:
    explicit QrCodeError(const std::string& what) : std::runtime_error(what) {}
};

// "MATRIX", version 0x02, mode, transaction id length (big endian) and text,
// both keys, the secret. Throws QrCodeError for an empty or over-long
// transaction id, a key that is not 32 bytes of base64 or a short secret.
std::vector<std::uint8_t> encodeQrCode(const QrCodeData& data);

// The reverse, refusing anything that does not follow the layout exactly;
// throws QrCodeError.
QrCodeData decodeQrCode(std::span<const std::uint8_t> bytes);

} // namespace tessaly::platform::matrix::verification
