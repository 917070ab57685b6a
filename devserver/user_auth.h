#pragma once

#include "devserver/server_state.h"

#include <functional>
#include <optional>

namespace tessaly::devserver {

// M_INVALID_USERNAME / M_USER_IN_USE when the localpart cannot be had.
User& createAccount(ServerState& state, const std::string& localpart, const std::string& password);

// A new device (or the given one) with an access token; the login response.
Json startSession(ServerState& state, const std::string& userId, const std::optional<std::string>& deviceId,
                  const std::string& deviceName, bool withRefreshToken);

// The user a password login names: "@x:server" or "x" under identifier or
// the legacy "user" field; M_FORBIDDEN when it is unknown or the password wrong.
std::string checkPasswordLogin(ServerState& state, const Json& body);

// User-interactive auth with a one-stage flow. Throws the 401 answer
// (session, flows, params, completed) until body.auth passes verify.
void requireInteractiveAuth(ServerState& state, const Json& body, const std::string& stage, const Json& params,
                            const std::function<void(const Json& auth)>& verify);

// User-interactive auth with the account password of the signed-in user.
void requireOwnPassword(ServerState& state, const std::string& userId, const Json& body);

} // namespace tessaly::devserver
