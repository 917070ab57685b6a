#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace tessaly::platform::crypto {

// AES-256-GCM with a 128-bit tag and no associated data. The key is 32 bytes,
// the IV 12; callers check both before calling.
inline constexpr qsizetype kAesGcmTagLength = 16;

// The ciphertext with the tag appended.
QByteArray aes256GcmEncrypt(QByteArrayView key, QByteArrayView iv, QByteArrayView plaintext);
// Nothing when the tag does not verify or the input is too short to hold one.
std::optional<QByteArray> aes256GcmDecrypt(QByteArrayView key, QByteArrayView iv, QByteArrayView sealed);

} // namespace tessaly::platform::crypto
