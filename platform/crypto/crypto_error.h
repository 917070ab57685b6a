#pragma once

#include <stdexcept>
#include <string>

namespace tessaly::platform::crypto {

// OpenSSL refused a call that cannot fail on valid input (no context, no
// entropy): the operation cannot go on.
class CryptoError : public std::runtime_error {
public:
    explicit CryptoError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace tessaly::platform::crypto
