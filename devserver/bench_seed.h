#pragma once

#include "devserver/server_state.h"

namespace tessaly::devserver {

// The start-up benchmark's account "bench" (with the demo password) in the
// given number of rooms, each shared with "bench-peer" and holding ten
// messages; returns the line describing it for the console.
std::string seedBenchRooms(ServerState& state, int rooms);
// The same account in that many social walls of "bench-peer", each holding that many posts with a comment
// and a reaction of each of the two; for the social timeline benchmark.
std::string seedBenchSocialWalls(ServerState& state, int walls, int postsPerWall);
// The same account a member of the public wall "#social_timeline_bench-peer" of "bench-peer", holding that many
// posts of his with two pictures each (1280 x 960 PNG); for the profile wall benchmark.
std::string seedBenchProfileWall(ServerState& state, int posts);
// The same account in one room "Lịch sử đo thử" with "bench-peer", holding
// that many numbered texts, the senders alternating; for the room-open benchmark.
std::string seedBenchHistory(ServerState& state, int messages);
// The same account in group rooms "Phòng ban <n>" of up to 100 colleagues
// each, `colleagues` accounts "dongnghiep-<n>" with Vietnamese full names in
// all; for the contacts benchmark.
std::string seedBenchContacts(ServerState& state, int colleagues);
// The same account in one social wall "Bình luận đo thử" of "bench-peer" with one post holding that many
// comments of the two in 3/10 as many threads: each a root with replies to it; for the comments benchmark.
std::string seedBenchPostComments(ServerState& state, int comments);
// The same account in a room "Company" of `members` colleagues "nhanvien-<n>" with Vietnamese full names
// and messages of theirs, one of them leaving last; and in an encrypted room "Nhóm mã hóa" with
// `encryptedMembers` colleagues of one device each, whose keys the server holds with a fallback key for
// Olm; for the company benchmark. Seeded after the other rooms: its events are the newest.
std::string seedBenchCompany(ServerState& state, int members, int encryptedMembers);

} // namespace tessaly::devserver
