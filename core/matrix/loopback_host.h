#pragma once

#include <QUrl>

namespace tessaly::core {

// "localhost", an address in 127.0.0.0/8 or ::1, decided on the parsed host:
// a name that merely starts with "127." is not loopback.
bool isLoopbackHost(const QUrl& url);

} // namespace tessaly::core
