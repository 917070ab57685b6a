#include "devserver/device_lists.h"

#include <set>

namespace tessaly::devserver {
namespace {

struct Peers {
    std::set<std::string> before;
    std::set<std::string> after;
};

void addJoinedPeers(const std::map<std::string, std::string>& memberships, const std::string& userId,
                    std::set<std::string>& peers)
{
    const auto own = memberships.find(userId);
    if (own == memberships.end() || own->second != "join")
        return;
    for (const auto& [member, membership] : memberships) {
        if (member != userId && membership == "join")
            peers.insert(member);
    }
}

// Who shared a joined room with the user at each position, from the member events up to it.
Peers peersOf(ServerState& state, const std::string& userId, std::int64_t from, std::int64_t to)
{
    Peers peers;
    for (Room* room : state.rooms.all()) {
        std::map<std::string, std::string> before, after;
        for (const std::string& id : room->timeline) {
            const Event* event = state.rooms.event(id);
            if (event->pos > to || event->type() != "m.room.member")
                continue;
            const std::string member = event->json["state_key"].get<std::string>();
            const std::string membership = event->json["content"].value("membership", "");
            after[member] = membership;
            if (event->pos <= from)
                before[member] = membership;
        }
        addJoinedPeers(before, userId, peers.before);
        addJoinedPeers(after, userId, peers.after);
    }
    return peers;
}

} // namespace

DeviceListChanges deviceListChanges(ServerState& state, const std::string& userId, std::int64_t from,
                                    std::int64_t to)
{
    DeviceListChanges out;
    if (from >= to)
        return out;
    const Peers peers = peersOf(state, userId, from, to);
    if (state.deviceKeys.changedBetween(userId, from, to))
        out.changed.push_back(userId);
    for (const std::string& peer : peers.after) {
        if (!peers.before.contains(peer) || state.deviceKeys.changedBetween(peer, from, to))
            out.changed.push_back(peer);
    }
    for (const std::string& peer : peers.before) {
        if (!peers.after.contains(peer))
            out.left.push_back(peer);
    }
    return out;
}

} // namespace tessaly::devserver
