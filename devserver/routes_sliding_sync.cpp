#include "devserver/routes.h"
#include "devserver/sync_builder.h"

#include <algorithm>

namespace tessaly::devserver {
namespace {

// Position of the room's newest event: the list's order, newest first.
std::int64_t lastActivity(const ServerState& state, const Room& room)
{
    if (room.timeline.empty())
        return 0;
    return state.rooms.event(room.timeline.back())->pos;
}

// The user's joined and invited rooms, most recent activity first.
std::vector<const Room*> roomsByRecency(ServerState& state, const std::string& userId)
{
    std::vector<const Room*> rooms;
    for (const Room* room : state.rooms.all()) {
        const std::string membership = state.rooms.membership(*room, userId);
        if (membership == "join" || membership == "invite")
            rooms.push_back(room);
    }
    std::stable_sort(rooms.begin(), rooms.end(), [&state](const Room* a, const Room* b) {
        return lastActivity(state, *a) > lastActivity(state, *b);
    });
    return rooms;
}

// The one range of list "main": [first, last], inclusive.
std::pair<int, int> mainRange(const Json& body)
{
    const Json* ranges = nullptr;
    if (const auto lists = body.find("lists"); lists != body.end() && lists->is_object())
        if (const auto main = lists->find("main"); main != lists->end() && main->is_object())
            if (const auto found = main->find("ranges"); found != main->end() && found->is_array())
                ranges = &*found;
    if (!ranges || ranges->empty() || !(*ranges)[0].is_array() || (*ranges)[0].size() != 2
        || !(*ranges)[0][0].is_number_integer() || !(*ranges)[0][1].is_number_integer())
        badJson("lists.main.ranges must hold one range.");
    const int first = (*ranges)[0][0].get<int>();
    const int last = (*ranges)[0][1].get<int>();
    if (first < 0 || last < first)
        invalidParam("Invalid range.");
    return {first, last};
}

Reply slidingSync(ServerState& state, RequestContext& c)
{
    const auto [first, last] = mainRange(c.body());
    const std::vector<const Room*> rooms = roomsByRecency(state, c.userId);
    const int count = static_cast<int>(rooms.size());
    Json roomIds = Json::array();
    Json roomData = Json::object();
    for (int index = first; index <= last && index < count; ++index) {
        const Room& room = *rooms[static_cast<std::size_t>(index)];
        roomIds.push_back(room.id);
        Json entry{{"notification_count", unreadCount(state, room, c.userId)}};
        const Json name = state.rooms.stateContent(room, "m.room.name");
        if (name.contains("name") && name["name"].is_string())
            entry["name"] = name["name"];
        roomData[room.id] = std::move(entry);
    }
    Json list{{"count", count}, {"ops", Json::array({Json{{"op", "SYNC"}, {"range", {first, last}}, {"room_ids", roomIds}}})}};
    return Reply::json({{"pos", streamToken('s', state.streamPos)}, {"lists", {{"main", list}}}, {"rooms", roomData}});
}

} // namespace

void addSlidingSyncRoutes(Router& router, ServerState& state)
{
    // Left out, the path answers as on a server without it.
    if (state.options.slidingSyncDisabled)
        return;
    router.add("POST", "/_matrix/client/unstable/org.matrix.simplified_msc3575/sync", Access::User,
               [&state](RequestContext& c) { return slidingSync(state, c); });
}

} // namespace tessaly::devserver
