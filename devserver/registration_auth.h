#pragma once

#include "devserver/server_state.h"

#include <string>

namespace tessaly::devserver {

// The user-interactive auth of a registration, after the options: a
// registration token, the password typed again (m.login.password naming the
// new user), or m.login.dummy, next to a never-completed e-mail flow when the
// options ask for it. Throws the 401 challenge until it passes, and
// M_FORBIDDEN while registration is disabled.
void requireRegistrationAuth(ServerState& state, const Json& body, const std::string& localpart);

} // namespace tessaly::devserver
