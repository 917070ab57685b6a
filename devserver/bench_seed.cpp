#include "devserver/bench_seed.h"

#include "devserver/room_actions.h"
#include "devserver/user_auth.h"

namespace tessaly::devserver {

constexpr int kMessagesPerRoom = 10;

std::string seedBenchRooms(ServerState& state, int rooms)
{
    User& user = createAccount(state, "bench", state.options.demoPassword);
    user.displayName = "Người đo thử";
    const std::string bench = user.id;
    createAccount(state, "bench-peer", state.options.demoPassword).displayName = "Đồng nghiệp";
    const std::string peer = state.userId("bench-peer");
    for (int room = 1; room <= rooms; ++room) {
        const std::string name = "Phòng đo thử " + std::to_string(room);
        const std::string roomId =
            createRoom(state, bench, {{"preset", "private_chat"}, {"name", name}, {"invite", {peer}}});
        changeMembership(state, *state.rooms.find(roomId), peer, peer, "join");
        for (int message = 1; message <= kMessagesPerRoom; ++message) {
            const std::string& sender = message % 2 ? peer : bench;
            const std::string body = "Tin nhắn " + std::to_string(message) + " của " + name;
            sendEvent(state, *state.rooms.find(roomId), sender,
                      {"m.room.message", {{"msgtype", "m.text"}, {"body", body}}, std::nullopt, "", ""});
        }
    }
    return "bench account " + bench + " password " + state.options.demoPassword + " in " + std::to_string(rooms)
           + " rooms";
}

} // namespace tessaly::devserver
