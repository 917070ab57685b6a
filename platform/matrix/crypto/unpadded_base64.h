#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessaly::platform::matrix::crypto {

// Standard base64 (RFC 4648 alphabet) without "=" padding, as Matrix writes it.
std::string encodeUnpaddedBase64(std::string_view bytes);

// Reads unpadded or correctly padded base64. Nothing for any other input:
// characters outside the alphabet (whitespace included), a length no encoding
// has, padding in the middle or set bits after the last byte.
std::optional<std::string> decodeBase64(std::string_view text);

} // namespace tessaly::platform::matrix::crypto
