/*
 * Converts verification data to the binary payload of a QR code and back. The payload is the
 * prefix, a version byte, a mode byte, a two-byte transaction id length, the id, two keys of fixed
 * size and the shared secret, which runs to the end. QrCodeData holds the keys and the secret as
 * base64, the payload as raw bytes. Both directions apply the same limits and throw QrCodeError
 * when one is broken; decoding goes through Reader, whose calls must follow the layout order.
 */
#include "platform/matrix/verification/qr_code.h"

#include "platform/matrix/crypto/unpadded_base64.h"

#include <limits>
#include <optional>
#include <string_view>

namespace tessaly::platform::matrix::verification {
namespace {

constexpr std::string_view kPrefix = "MATRIX";
constexpr std::uint8_t kVersion = 0x02;
// Modes 0 to 2 are accepted, in both directions.
constexpr std::uint8_t kHighestMode = 0x02;

std::string decoded(const std::string& base64, const char* what)
{
    const std::optional<std::string> bytes = crypto::decodeBase64(base64);
    if (!bytes)
        throw QrCodeError(std::string("the ") + what + " is not base64");
    return *bytes;
}

// The payload stores no length for the keys, so a key of another size would shift everything after
// it.
std::string keyBytes(const std::string& base64, const char* what)
{
    std::string bytes = decoded(base64, what);
    if (bytes.size() != kQrKeyBytes)
        throw QrCodeError(std::string("the ") + what + " is not 32 bytes long");
    return bytes;
}

void append(std::vector<std::uint8_t>& out, std::string_view bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Reads the payload front to back; every read names what it expected, so a
// short payload says where it ends.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::span<const std::uint8_t> take(std::size_t count, const char* what)
    {
        // position_ never passes the end, so this subtraction can't wrap below zero, whatever
        // count is asked for.
        if (bytes_.size() - position_ < count)
            throw QrCodeError(std::string("the code ends inside the ") + what);
        // The result is a view into the caller's bytes, not a copy; text() makes the copy where
        // one must last.
        const std::span<const std::uint8_t> part = bytes_.subspan(position_, count);
        position_ += count;
        return part;
    }

    std::uint8_t byte(const char* what) { return take(1, what)[0]; }
    std::span<const std::uint8_t> rest() const { return bytes_.subspan(position_); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

std::string text(std::span<const std::uint8_t> bytes)
{
    return {bytes.begin(), bytes.end()};
}

} // namespace

std::vector<std::uint8_t> encodeQrCode(const QrCodeData& data)
{
    const std::string& transactionId = data.transactionId;
    if (transactionId.empty())
        throw QrCodeError("the transaction id is empty");
    // The length has to fit the two bytes it gets in the payload.
    if (transactionId.size() > std::numeric_limits<std::uint16_t>::max())
        throw QrCodeError("the transaction id is longer than 65535 bytes");
    if (static_cast<std::uint8_t>(data.mode) > kHighestMode)
        throw QrCodeError("unknown mode");
    // Keys and secret are decoded and checked before any output is built, so bad input throws
    // without a partial payload.
    const std::string first = keyBytes(data.firstKey, "first key");
    const std::string second = keyBytes(data.secondKey, "second key");
    const std::string secret = decoded(data.sharedSecret, "shared secret");
    if (secret.size() < kQrMinSecretBytes)
        throw QrCodeError("the shared secret is shorter than 8 bytes");

    std::vector<std::uint8_t> out;
    // The 4 covers the version, the mode and the two length bytes.
    out.reserve(kPrefix.size() + 4 + transactionId.size() + 2 * kQrKeyBytes + secret.size());
    append(out, kPrefix);
    out.push_back(kVersion);
    out.push_back(static_cast<std::uint8_t>(data.mode));
    // High byte first: a length of 300 is written as 0x01, 0x2C.
    out.push_back(static_cast<std::uint8_t>(transactionId.size() >> 8));
    out.push_back(static_cast<std::uint8_t>(transactionId.size() & 0xFF));
    append(out, transactionId);
    append(out, first);
    append(out, second);
    append(out, secret);
    return out;
}

QrCodeData decodeQrCode(std::span<const std::uint8_t> bytes)
{
    Reader reader(bytes);
    // The size is tested first so that input shorter than the prefix gets this message and not the
    // one take() throws.
    if (bytes.size() < kPrefix.size() || text(reader.take(kPrefix.size(), "prefix")) != kPrefix)
        throw QrCodeError("not a Matrix verification code: the MATRIX prefix is missing");
    const std::uint8_t version = reader.byte("version");
    if (version != kVersion)
        throw QrCodeError("unsupported code version " + std::to_string(version));
    const std::uint8_t mode = reader.byte("mode");
    if (mode > kHighestMode)
        throw QrCodeError("unknown mode " + std::to_string(mode));
    const std::span<const std::uint8_t> length = reader.take(2, "transaction id length");
    // The first byte is widened before the shift, which binds tighter than the or: 0x01, 0x2C
    // gives 256 | 44 = 300.
    const std::size_t transactionLength = std::size_t(length[0]) << 8 | length[1];
    if (transactionLength == 0)
        throw QrCodeError("the transaction id is empty");

    QrCodeData data;
    data.mode = static_cast<QrCodeMode>(mode);
    // An id length larger than what is left makes take() throw, so a wrong length can't read past
    // the payload.
    data.transactionId = text(reader.take(transactionLength, "transaction id"));
    data.firstKey = crypto::encodeUnpaddedBase64(text(reader.take(kQrKeyBytes, "first key")));
    data.secondKey = crypto::encodeUnpaddedBase64(text(reader.take(kQrKeyBytes, "second key")));
    // No length is stored for the secret, so all remaining bytes belong to it, and extra bytes at
    // the end would become part of it.
    const std::span<const std::uint8_t> secret = reader.rest();
    if (secret.size() < kQrMinSecretBytes)
        throw QrCodeError("the shared secret is shorter than 8 bytes");
    data.sharedSecret = crypto::encodeUnpaddedBase64(text(secret));
    return data;
}

} // namespace tessaly::platform::matrix::verification
