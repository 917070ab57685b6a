#include "platform/matrix/crypto/recovery_key.h"

#include <openssl/crypto.h>

#include <array>
#include <cstdint>
#include <vector>

namespace tessaly::platform::matrix::crypto {
namespace {

constexpr std::string_view kBase58Alphabet = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";
constexpr std::array<std::uint8_t, 2> kPrefix = {0x8B, 0x01};
constexpr std::size_t kEncodedBytes = kPrefix.size() + kRecoveryKeyLength + 1;
// Every 35-byte string that starts with 0x8B is 48 base58 digits long.
constexpr std::size_t kEncodedCharacters = 48;
constexpr std::size_t kGroupLength = 4;
constexpr std::uint8_t kNotBase58 = 0xFF;

constexpr std::array<std::uint8_t, 256> makeDecodeTable()
{
    std::array<std::uint8_t, 256> table{};
    table.fill(kNotBase58);
    for (std::size_t i = 0; i < kBase58Alphabet.size(); ++i)
        table[static_cast<unsigned char>(kBase58Alphabet[i])] = static_cast<std::uint8_t>(i);
    return table;
}

constexpr std::array<std::uint8_t, 256> kDecodeTable = makeDecodeTable();

// Key material on the way in and out is wiped when it goes.
template <typename Bytes>
class Wiped {
public:
    explicit Wiped(Bytes bytes = {}) : bytes_(std::move(bytes)) {}
    ~Wiped() { OPENSSL_cleanse(bytes_.data(), bytes_.size() * sizeof(bytes_[0])); }
    Wiped(const Wiped&) = delete;
    Wiped& operator=(const Wiped&) = delete;

    Bytes& operator*() { return bytes_; }
    Bytes* operator->() { return &bytes_; }

private:
    Bytes bytes_;
};

bool isWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Big-endian base58: leading zero bytes become '1's.
std::string base58Encode(const std::vector<std::uint8_t>& bytes)
{
    std::size_t zeros = 0;
    while (zeros < bytes.size() && bytes[zeros] == 0)
        ++zeros;
    // Least significant digit first; log(256) / log(58) < 1.37.
    Wiped<std::vector<std::uint8_t>> digits;
    digits->reserve(bytes.size() * 137 / 100 + 1);
    for (std::size_t i = zeros; i < bytes.size(); ++i) {
        unsigned carry = bytes[i];
        for (auto& digit : *digits) {
            carry += unsigned(digit) << 8;
            digit = static_cast<std::uint8_t>(carry % 58);
            carry /= 58;
        }
        for (; carry > 0; carry /= 58)
            digits->push_back(static_cast<std::uint8_t>(carry % 58));
    }
    std::string out(zeros, kBase58Alphabet[0]);
    for (auto it = digits->rbegin(); it != digits->rend(); ++it)
        out += kBase58Alphabet[*it];
    return out;
}

// The digits are already checked against the alphabet.
std::vector<std::uint8_t> base58Decode(const std::string& text)
{
    std::size_t ones = 0;
    while (ones < text.size() && text[ones] == kBase58Alphabet[0])
        ++ones;
    // Least significant byte first.
    Wiped<std::vector<std::uint8_t>> value;
    value->reserve(text.size());
    for (std::size_t i = ones; i < text.size(); ++i) {
        unsigned carry = kDecodeTable[static_cast<unsigned char>(text[i])];
        for (auto& byte : *value) {
            carry += unsigned(byte) * 58;
            byte = static_cast<std::uint8_t>(carry & 0xFF);
            carry >>= 8;
        }
        for (; carry > 0; carry >>= 8)
            value->push_back(static_cast<std::uint8_t>(carry & 0xFF));
    }
    std::vector<std::uint8_t> out;
    out.reserve(ones + value->size());
    out.assign(ones, 0);
    out.insert(out.end(), value->rbegin(), value->rend());
    return out;
}

std::uint8_t parityOf(const std::vector<std::uint8_t>& bytes, std::size_t count)
{
    std::uint8_t parity = 0;
    for (std::size_t i = 0; i < count; ++i)
        parity ^= bytes[i];
    return parity;
}

} // namespace

std::string encodeRecoveryKey(std::string_view key)
{
    if (key.size() != kRecoveryKeyLength)
        throw std::invalid_argument("a recovery key holds a 32-byte key, not " + std::to_string(key.size())
                                    + " bytes");
    Wiped<std::vector<std::uint8_t>> bytes;
    bytes->reserve(kEncodedBytes);
    bytes->assign(kPrefix.begin(), kPrefix.end());
    bytes->insert(bytes->end(), key.begin(), key.end());
    bytes->push_back(parityOf(*bytes, bytes->size()));

    Wiped<std::string> digits(base58Encode(*bytes));
    std::string out;
    out.reserve(digits->size() + digits->size() / kGroupLength);
    for (std::size_t i = 0; i < digits->size(); ++i) {
        if (i > 0 && i % kGroupLength == 0)
            out += ' ';
        out += (*digits)[i];
    }
    return out;
}

std::string decodeRecoveryKey(std::string_view recoveryKey)
{
    using Kind = RecoveryKeyError::Kind;
    Wiped<std::string> digits;
    digits->reserve(recoveryKey.size()); // no copies left behind by growing
    for (const char c : recoveryKey) {
        if (isWhitespace(c))
            continue;
        // Everything before it is ASCII, so this counts characters, not bytes.
        if (kDecodeTable[static_cast<unsigned char>(c)] == kNotBase58)
            throw RecoveryKeyError(Kind::badCharacter,
                                   "character " + std::to_string(digits->size() + 1)
                                       + " of the recovery key (spaces not counted) cannot be in one:"
                                         " recovery keys have only letters and digits, and no 0, O, I or l");
        digits->push_back(c);
    }
    if (digits->size() != kEncodedCharacters)
        throw RecoveryKeyError(Kind::wrongLength, "a recovery key has 48 letters and digits; this one has "
                                                      + std::to_string(digits->size()));
    Wiped<std::vector<std::uint8_t>> bytes(base58Decode(*digits));
    if (bytes->size() != kEncodedBytes || (*bytes)[0] != kPrefix[0] || (*bytes)[1] != kPrefix[1])
        throw RecoveryKeyError(Kind::wrongPrefix,
                               "this is not a Matrix recovery key, or its first characters are mistyped");
    if (parityOf(*bytes, bytes->size()) != 0)
        throw RecoveryKeyError(Kind::wrongParity,
                               "the recovery key has a mistake in it: a character is mistyped or out of place");
    return std::string(bytes->begin() + kPrefix.size(), bytes->begin() + kPrefix.size() + kRecoveryKeyLength);
}

} // namespace tessaly::platform::matrix::crypto
