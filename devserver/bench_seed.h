#pragma once

#include "devserver/server_state.h"

namespace tessaly::devserver {

// The start-up benchmark's account "bench" (with the demo password) in the
// given number of rooms, each shared with "bench-peer" and holding ten
// messages; returns the line describing it for the console.
std::string seedBenchRooms(ServerState& state, int rooms);
// The same account in one room "Lịch sử đo thử" with "bench-peer", holding
// that many numbered texts, the senders alternating; for the room-open benchmark.
std::string seedBenchHistory(ServerState& state, int messages);
// The same account in group rooms "Phòng ban <n>" of up to 100 colleagues
// each, `colleagues` accounts "dongnghiep-<n>" with Vietnamese full names in
// all; for the contacts benchmark.
std::string seedBenchContacts(ServerState& state, int colleagues);

} // namespace tessaly::devserver
