#pragma once

#include <QUrl>

namespace tessaly::platform::http {

// "localhost", an address in 127.0.0.0/8 or ::1, decided on the parsed host:
// a name that merely starts with "127." is not loopback.
bool isLoopbackHost(const QUrl& url);

// The address as the app reaches it: https on this machine becomes plain
// http, which is what a local homeserver serves.
QUrl reachableAddress(QUrl url);

} // namespace tessaly::platform::http
