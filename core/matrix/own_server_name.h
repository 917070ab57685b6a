#pragma once

#include <QString>

namespace tessaly::core {

// The server part of a user id: everything after its first ':' (a port stays); empty when it has none.
QString serverNameOf(const QString& userId);

// The server name of the account's user ids and aliases, read off the signed-in user's id;
// before sign-in the configured default. Never the homeserver address's host: a server may
// delegate its name to another host.
QString ownServerName();

} // namespace tessaly::core
