#pragma once

#include "devserver/server_state.h"

namespace tessaly::devserver {

// Demo accounts and rooms; returns the lines describing them for the console.
std::vector<std::string> seedDemo(ServerState& state);

} // namespace tessaly::devserver
