#include "devserver/room_params.h"
#include "devserver/routes.h"
#include "devserver/sync_builder.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace tessaly::devserver {
namespace {

constexpr int kMaxLimit = 1000;

int limitParam(const RequestContext& c, int fallback)
{
    const auto text = c.queryValue("limit");
    if (!text)
        return fallback;
    try {
        return std::clamp(std::stoi(*text), 0, kMaxLimit);
    } catch (const std::exception&) {
        invalidParam("Invalid limit.");
    }
}

std::int64_t tokenParamPos(const RequestContext& c, const char* name, std::int64_t fallback)
{
    const auto text = c.queryValue(name);
    if (!text)
        return fallback;
    const auto pos = parseStreamToken(*text);
    if (!pos)
        invalidParam(std::string("Invalid ") + name + " token.");
    return *pos;
}

// The last position the user may see: everything while joined or in a world-readable room, else up to their leave.
std::int64_t visibleUntil(const ServerState& state, const Room& room, const std::string& userId)
{
    const Event* member = state.rooms.stateEvent(room, "m.room.member", userId);
    if (!member || member->json["content"].value("membership", "") == "join" || state.rooms.isWorldReadable(room))
        return state.streamPos;
    return member->pos;
}

struct Page {
    std::vector<const Event*> events;
    std::optional<std::int64_t> end;
};

// Events from a position in one direction, up to `to`, that pass `keep`.
Page paginate(const ServerState& state, const Room& room, std::int64_t from, bool backwards,
              std::optional<std::int64_t> to, int limit, std::int64_t until,
              const std::function<bool(const Event&)>& keep)
{
    Page page;
    std::vector<const Event*> ordered;
    for (const std::string& id : room.timeline)
        ordered.push_back(state.rooms.event(id));
    if (backwards)
        std::reverse(ordered.begin(), ordered.end());
    bool more = false;
    for (const Event* event : ordered) {
        const bool inRange = backwards ? event->pos <= from && (!to || event->pos > *to)
                                       : event->pos > from && (!to || event->pos <= *to);
        if (!inRange || event->pos > until || !keep(*event))
            continue;
        if (static_cast<int>(page.events.size()) == limit) {
            more = true;
            break;
        }
        page.events.push_back(event);
    }
    if (more && !page.events.empty())
        page.end = backwards ? page.events.back()->pos - 1 : page.events.back()->pos;
    return page;
}

Json eventFilter(const RequestContext& c)
{
    const auto text = c.queryValue("filter");
    if (!text)
        return Json::object();
    Json filter = Json::parse(*text, nullptr, false);
    if (filter.is_discarded())
        fail(400, "M_NOT_JSON", "Filter is not JSON.");
    if (!filter.is_object())
        badJson("Filter must be an object.");
    return filter;
}

bool passesTypes(const Json& filter, const Event& event)
{
    const auto types = optStringList(filter, "types");
    const auto notTypes = optStringList(filter, "not_types");
    const std::string type = event.type();
    if (!types.empty() && std::find(types.begin(), types.end(), type) == types.end())
        return false;
    return std::find(notTypes.begin(), notTypes.end(), type) == notTypes.end();
}

Json toChunk(const std::vector<const Event*>& events, const RequestContext& c)
{
    Json chunk = Json::array();
    for (const Event* event : events)
        chunk.push_back(clientEvent(*event, c.userId, c.deviceId));
    return chunk;
}

Reply messages(ServerState& state, RequestContext& c)
{
    Room& room = state.rooms.requireReadable(roomIdParam(c), c.userId);
    const std::string dir = c.queryValue("dir").value_or("b");
    if (dir != "b" && dir != "f")
        invalidParam("dir must be b or f.");
    const bool backwards = dir == "b";
    const std::int64_t from = tokenParamPos(c, "from", backwards ? state.streamPos : 0);
    std::optional<std::int64_t> to;
    if (c.queryValue("to"))
        to = tokenParamPos(c, "to", 0);
    const Json filter = eventFilter(c);
    const Page page = paginate(state, room, from, backwards, to, limitParam(c, 10),
                               visibleUntil(state, room, c.userId),
                               [&](const Event& e) { return passesTypes(filter, e); });
    Json out = {{"chunk", toChunk(page.events, c)}, {"start", streamToken('t', from)}};
    if (page.end)
        out["end"] = streamToken('t', *page.end);
    if (optBool(filter, "lazy_load_members").value_or(false)) {
        std::set<std::string> senders;
        for (const Event* event : page.events)
            senders.insert(event->sender());
        Json members = Json::array();
        for (const std::string& sender : senders) {
            if (const Event* member = state.rooms.stateEvent(room, "m.room.member", sender))
                members.push_back(member->json);
        }
        out["state"] = members;
    }
    return Reply::json(out);
}

const Event& visibleEvent(ServerState& state, RequestContext& c, Room& room)
{
    const Event* event = state.rooms.event(eventIdParam(c));
    if (!event || event->json.value("room_id", "") != room.id || event->pos > visibleUntil(state, room, c.userId))
        notFound("Event not found.");
    return *event;
}

Reply context(ServerState& state, RequestContext& c)
{
    Room& room = state.rooms.requireReadable(roomIdParam(c), c.userId);
    const Event& event = visibleEvent(state, c, room);
    const int limit = limitParam(c, 10);
    const int before = limit / 2;
    const auto all = [](const Event&) { return true; };
    const std::int64_t until = visibleUntil(state, room, c.userId);
    const Page older = paginate(state, room, event.pos - 1, true, std::nullopt, before, until, all);
    const Page newer = paginate(state, room, event.pos, false, std::nullopt, limit - before, until, all);
    Json stateEvents = Json::array();
    for (const auto& [key, id] : room.state)
        stateEvents.push_back(state.rooms.event(id)->json);
    const std::int64_t start = older.events.empty() ? event.pos - 1 : older.events.back()->pos - 1;
    const std::int64_t end = newer.events.empty() ? event.pos : newer.events.back()->pos;
    return Reply::json({{"event", clientEvent(event, c.userId, c.deviceId)},
                        {"events_before", toChunk(older.events, c)},
                        {"events_after", toChunk(newer.events, c)},
                        {"start", streamToken('t', start)},
                        {"end", streamToken('t', end)},
                        {"state", stateEvents}});
}

Json relation(const Event& event)
{
    const Json& content = event.json["content"];
    if (!content.is_object() || !content.contains("m.relates_to") || !content["m.relates_to"].is_object())
        return Json::object();
    return content["m.relates_to"];
}

Reply relations(ServerState& state, RequestContext& c)
{
    Room& room = state.rooms.requireVisible(roomIdParam(c), c.userId);
    const Event& parent = visibleEvent(state, c, room);
    const auto relType = c.params.contains("relType") ? std::optional(c.param("relType")) : std::nullopt;
    const auto eventType = c.params.contains("eventType") ? std::optional(c.param("eventType")) : std::nullopt;
    const bool backwards = c.queryValue("dir").value_or("b") == "b";
    const std::int64_t from = tokenParamPos(c, "from", backwards ? state.streamPos : 0);
    const Page page = paginate(state, room, from, backwards, std::nullopt, limitParam(c, 50),
                               visibleUntil(state, room, c.userId), [&](const Event& e) {
                                   const Json rel = relation(e);
                                   return rel.value("event_id", "") == parent.id()
                                          && (!relType || rel.value("rel_type", "") == *relType)
                                          && (!eventType || e.type() == *eventType);
                               });
    Json out = {{"chunk", toChunk(page.events, c)}};
    if (page.end)
        out["next_batch"] = streamToken('t', *page.end);
    return Reply::json(out);
}

Reply threads(ServerState& state, RequestContext& c)
{
    Room& room = state.rooms.requireVisible(roomIdParam(c), c.userId);
    const std::int64_t until = visibleUntil(state, room, c.userId);
    std::map<std::string, std::pair<const Event*, int>> latest;
    std::set<std::string> participated;
    for (const std::string& id : room.timeline) {
        const Event* event = state.rooms.event(id);
        const Json rel = relation(*event);
        if (event->pos > until || rel.value("rel_type", "") != "m.thread")
            continue;
        auto& [last, count] = latest[rel.value("event_id", "")];
        last = event;
        ++count;
        if (event->sender() == c.userId)
            participated.insert(rel.value("event_id", ""));
    }
    const bool mineOnly = c.queryValue("include").value_or("all") == "participated";
    std::vector<std::pair<std::int64_t, Json>> roots;
    for (const auto& [rootId, info] : latest) {
        const Event* root = state.rooms.event(rootId);
        if (!root || (mineOnly && !participated.contains(rootId)))
            continue;
        Json json = clientEvent(*root, c.userId, c.deviceId);
        json["unsigned"]["m.relations"]["m.thread"] = {{"latest_event", info.first->json},
                                                        {"count", info.second},
                                                        {"current_user_participated", participated.contains(rootId)}};
        roots.emplace_back(info.first->pos, json);
    }
    std::sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // The token is the count of roots already handed out.
    const std::string from = c.queryValue("from").value_or("");
    std::size_t first = 0;
    if (!from.empty()) {
        const auto [end, error] = std::from_chars(from.data() + std::min<std::size_t>(2, from.size()),
                                                  from.data() + from.size(), first);
        if (from.rfind("th", 0) != 0 || error != std::errc() || end != from.data() + from.size())
            invalidParam("Invalid from token.");
    }
    const std::size_t end = std::min(roots.size(), first + static_cast<std::size_t>(limitParam(c, 50)));
    Json chunk = Json::array();
    for (std::size_t i = first; i < end; ++i)
        chunk.push_back(roots[i].second);
    Json out = {{"chunk", chunk}};
    if (end < roots.size())
        out["next_batch"] = "th" + std::to_string(end);
    return Reply::json(out);
}

} // namespace

void addHistoryRoutes(Router& router, ServerState& state)
{
    router.client("GET", "rooms/{roomId}/messages", Access::User, [&state](RequestContext& c) { return messages(state, c); });
    router.client("GET", "rooms/{roomId}/context/{eventId}", Access::User,
                  [&state](RequestContext& c) { return context(state, c); });
    router.client("GET", "rooms/{roomId}/event/{eventId}", Access::User, [&state](RequestContext& c) {
        Room& room = state.rooms.requireReadable(roomIdParam(c), c.userId);
        return Reply::json(clientEvent(visibleEvent(state, c, room), c.userId, c.deviceId));
    });
    for (const std::string prefix : {"/_matrix/client/v1/", "/_matrix/client/v3/"}) {
        const std::string base = prefix + "rooms/{roomId}/relations/{eventId}";
        for (const std::string& suffix : {std::string(), std::string("/{relType}"), std::string("/{relType}/{eventType}")})
            router.add("GET", base + suffix, Access::User, [&state](RequestContext& c) { return relations(state, c); });
    }
    router.add("GET", "/_matrix/client/v1/rooms/{roomId}/threads", Access::User,
               [&state](RequestContext& c) { return threads(state, c); });
}

} // namespace tessaly::devserver
