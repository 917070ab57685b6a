#pragma once

#include <QByteArray>

namespace tessaly::platform::crypto {

// Bytes from the operating system's cryptographically secure source; raises
// CryptoError when the source cannot deliver.
QByteArray randomBytes(qsizetype count);

} // namespace tessaly::platform::crypto
