#pragma once

#include "devserver/server_state.h"

#include <string>
#include <vector>

namespace tessaly::devserver {

// The demo users' social network as the app writes it: an's and binh's walls
// with posts (one with a picture), an following binh, binh's story of today,
// binh as an's friend in an's friends room, and a one-to-one invitation from
// dung waiting for an; returns the lines describing it for the console.
// Needs the demo accounts an and binh.
std::vector<std::string> seedSocialDemo(ServerState& state);

} // namespace tessaly::devserver
