#pragma once

#include <QString>
#include <optional>

namespace tessaly::plugins {

// The text the keychain stored for the key under the service, read straight from the session's
// Secret Service over a D-Bus connection of the calling thread's own, with the secret sent
// encrypted (dh-ietf1024-sha256-aes128-cbc-pkcs7). Blocks the caller and needs no event loop, so a
// worker thread may call it while the UI thread is busy. None when it cannot tell: no service, no
// unlocked item, a desktop whose keychain is not the Secret Service, or any error; the keychain's
// own read then answers.
std::optional<QString> lookUpSecretServiceText(const QString& service, const QString& key);

} // namespace tessaly::plugins
