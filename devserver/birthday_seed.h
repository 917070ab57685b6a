#pragma once

#include "devserver/server_state.h"

#include <string>
#include <vector>

namespace tessaly::devserver {

// Colleagues of the account "thu" (demo password) whose birthdays, counted
// from `today` (YYYY-MM-DD), fall today, in 7 and in 8 days, one of them
// hidden, and one known only from thu's metadata records; returns the lines
// describing them for the console, or an error line when the date is unusable.
std::vector<std::string> seedBirthdays(ServerState& state, const std::string& today);

} // namespace tessaly::devserver
