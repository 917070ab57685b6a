#pragma once

#include <functional>
#include <string>

namespace tessaly::platform::matrix::crypto {

enum class CryptoLogLevel { debug, info, warning };

// Where the machine reports what it refused or repaired. Never handed a key.
using CryptoLog = std::function<void(CryptoLogLevel, const std::string&)>;

} // namespace tessaly::platform::matrix::crypto
