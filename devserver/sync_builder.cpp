/*
 * Answers a Matrix sync request by comparing stream positions: data placed after the client's
 * since value is sent, and the position read at the start goes back as the next token. buildSync
 * walks the rooms, picks a section by the user's membership and lets the helpers fill it.
 * timelineSlice has to run before stateBefore, because the first event it keeps decides where the
 * state ends. A room marked fresh is sent as though the client knew nothing of it. Filter and
 * token parsing turn the client's input into the values these steps compare.
 */
#include "devserver/sync_builder.h"

#include "devserver/room_params.h"
#include "devserver/sync_device_sections.h"

#include <algorithm>
#include <set>

namespace tessaly::devserver {
namespace {

// Shared by joined and invited members together, not a limit for each list.
constexpr std::size_t kMaxHeroes = 5;

// No type list lets everything through, while an empty list lets nothing through. A trailing star
// matches by prefix: "m.room.*" accepts "m.room.name" but not "m.reaction".
bool typeWanted(const SyncFilter& filter, const std::string& type)
{
    if (!filter.stateTypes)
        return true;
    return std::any_of(filter.stateTypes->begin(), filter.stateTypes->end(), [&](const std::string& wanted) {
        return wanted == type || wanted == "*" || (wanted.ends_with('*') && type.starts_with(wanted.substr(0, wanted.size() - 1)));
    });
}

struct RoomSyncContext {
    ServerState& state;
    const SyncRequest& request;
    Room& room;
    // Set when the room is to be sent whole; the helpers then use -1 in place of since, which lies
    // below every position from 0 up.
    bool fresh;
};

// Timeline events with pos in (after, until], the last `limit` of them.
std::vector<const Event*> timelineSlice(const ServerState& state, const Room& room, std::int64_t after,
                                        std::int64_t until, int limit, bool* limited)
{
    std::vector<const Event*> all;
    for (const std::string& id : room.timeline) {
        const Event* event = state.rooms.event(id);
        if (event->pos > after && event->pos <= until)
            all.push_back(event);
    }
    // A negative limit counts as 0. With limit 2 and matching positions 3, 7 and 9, the event at 3
    // is dropped and limited becomes true; with limit 0 nothing is returned, and limited tells
    // whether there was anything.
    const auto keep = static_cast<std::size_t>(std::max(limit, 0));
    *limited = all.size() > keep;
    if (*limited)
        all.erase(all.begin(), all.end() - static_cast<std::ptrdiff_t>(keep));
    return all;
}

// State at the start of the timeline that changed after `since`.
Json stateBefore(const RoomSyncContext& c, std::int64_t startPos, const std::vector<const Event*>& timeline)
{
    // Later events overwrite earlier ones, so each type and state key ends with its last event
    // before startPos. Events from startPos on are left out, as the client gets them through the
    // timeline itself.
    std::map<std::pair<std::string, std::string>, const Event*> atStart;
    for (const std::string& id : c.room.timeline) {
        const Event* event = c.state.rooms.event(id);
        // Stopping here relies on the room's timeline being in ascending order of position.
        if (event->pos >= startPos)
            break;
        if (event->isState())
            atStart[{event->type(), event->json["state_key"].get<std::string>()}] = event;
    }
    // With lazy loading, only memberships of the timeline's senders and of the user himself are
    // sent. His own must be in the set from the start, since he may have sent none of the events.
    std::set<std::string> senders = {c.request.userId};
    for (const Event* event : timeline)
        senders.insert(event->sender());
    const std::int64_t after = c.fresh ? -1 : c.request.since;
    Json events = Json::array();
    for (const auto& [key, event] : atStart) {
        if (event->pos <= after || !typeWanted(c.request.filter, key.first))
            continue;
        if (c.request.filter.lazyLoadMembers && key.first == "m.room.member" && !senders.contains(key.second))
            continue;
        events.push_back(clientEvent(*event, c.request.userId, c.request.deviceId));
    }
    return events;
}

// The given now must come from the clock that the typing deadlines use; buildSync passes the
// steady clock, not the wall clock it uses for presence.
Json ephemeral(const RoomSyncContext& c, std::int64_t now)
{
    Json events = Json::array();
    const std::int64_t after = c.fresh ? -1 : c.request.since;
    // The event goes out even when no deadline is still ahead: an empty user list tells the client
    // that typing has stopped.
    if (c.room.typingPos > after) {
        Json users = Json::array();
        for (const auto& [userId, until] : c.room.typingUntil) {
            if (until > now)
                users.push_back(userId);
        }
        events.push_back({{"type", "m.typing"}, {"content", {{"user_ids", users}}}});
    }
    Json receipts = Json::object();
    for (const auto& [userId, byKey] : c.room.receipts) {
        for (const auto& [key, receipt] : byKey) {
            if (receipt.pos <= after)
                continue;
            // The receipt type is the part of the key before the bar: "m.read|abc" gives "m.read".
            // A key without a bar is taken whole, as substr then runs to the end.
            const std::string type = key.substr(0, key.find('|'));
            // A private receipt is its owner's alone.
            if (type == "m.read.private" && userId != c.request.userId)
                continue;
            Json entry = {{"ts", receipt.ts}};
            if (!receipt.threadId.empty())
                entry["thread_id"] = receipt.threadId;
            receipts[receipt.eventId][type][userId] = entry;
        }
    }
    if (!receipts.empty())
        events.push_back({{"type", "m.receipt"}, {"content", receipts}});
    return events;
}

// The comparison is strict: an entry at exactly the client's position was covered by the sync that
// gave out that token.
Json accountDataSince(const std::map<std::string, Versioned>& data, std::int64_t after)
{
    Json events = Json::array();
    for (const auto& [type, item] : data) {
        if (item.pos > after)
            events.push_back({{"type", type}, {"content", item.content}});
    }
    return events;
}

// Joined members come before invited ones: with four other joined members and three invited, the
// heroes are those four and one invited. The counts include the user himself, the heroes don't.
Json summary(const ServerState& state, const Room& room, const std::string& userId)
{
    const auto joined = state.rooms.members(room, "join");
    const auto invited = state.rooms.members(room, "invite");
    Json heroes = Json::array();
    for (const auto* list : {&joined, &invited}) {
        for (const std::string& member : *list) {
            if (member != userId && heroes.size() < kMaxHeroes)
                heroes.push_back(member);
        }
    }
    return {{"m.heroes", heroes},
            {"m.joined_member_count", joined.size()},
            {"m.invited_member_count", invited.size()}};
}

// The room's look, our own invitation and the inviter's membership, which
// names the one who invited us.
Json strippedInviteState(const ServerState& state, const Room& room, const std::string& userId)
{
    // Without a membership event the inviter stays empty, and the member test below then rests on
    // the user's own id.
    const Event* invite = state.rooms.stateEvent(room, "m.room.member", userId);
    const std::string inviter = invite ? invite->sender() : std::string();
    Json events = Json::array();
    for (const auto& [key, eventId] : room.state) {
        static const std::set<std::string> shown = {"m.room.create", "m.room.join_rules", "m.room.name",
                                                    "m.room.avatar", "m.room.canonical_alias", "m.room.encryption",
                                                    "m.room.topic"};
        const bool member = key.first == "m.room.member" && (key.second == userId || key.second == inviter);
        if (!shown.contains(key.first) && !member)
            continue;
        const Event* event = state.rooms.event(eventId);
        events.push_back({{"type", key.first},
                          {"state_key", key.second},
                          {"sender", event->sender()},
                          {"content", event->json["content"]}});
    }
    return events;
}

} // namespace

SyncFilter parseSyncFilter(const Json& filter)
{
    SyncFilter out;
    if (!filter.is_object())
        badJson("Filter must be an object.");
    const Json room = filter.value("room", Json::object());
    if (!room.is_object())
        badJson("Filter 'room' must be an object.");
    const Json timeline = room.value("timeline", Json::object());
    const Json stateFilter = room.value("state", Json::object());
    if (!timeline.is_object() || !stateFilter.is_object())
        badJson("Filter parts must be objects.");
    // Out-of-range limits are pulled in, not refused: 5000 becomes 1000 and -3 becomes 0. Without
    // a limit the default of SyncFilter stays.
    if (const auto limit = optInt(timeline, "limit"))
        out.timelineLimit = static_cast<int>(std::clamp<long long>(*limit, 0, 1000));
    out.lazyLoadMembers = optBool(stateFilter, "lazy_load_members").value_or(false);
    out.includeLeave = optBool(room, "include_leave").value_or(false);
    // Set only when "types" is present, because typeWanted treats an unset list as no restriction.
    if (stateFilter.contains("types"))
        out.stateTypes = optStringList(stateFilter, "types");
    return out;
}

// buildSync uses 's' for next_batch and 't' for prev_batch; parseStreamToken accepts both.
std::string streamToken(char prefix, std::int64_t pos)
{
    return std::string(1, prefix) + std::to_string(pos);
}

// "s42" gives 42. A bare prefix, another first letter, a sign or any other non-digit gives
// nullopt.
std::optional<std::int64_t> parseStreamToken(const std::string& token)
{
    if (token.size() < 2 || (token[0] != 's' && token[0] != 't') || token.size() > 20)
        return std::nullopt;
    if (!std::all_of(token.begin() + 1, token.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoll(token.substr(1));
}

// Counts by the position of the event a receipt points to, not by the position of the receipt. The
// furthest of the user's receipts wins: if it points to 7 and others wrote messages at 5, 9 and
// 12, the count is 2. Without a usable receipt readPos stays -1 and all messages of others count.
int unreadCount(const ServerState& state, const Room& room, const std::string& userId)
{
    std::int64_t readPos = -1;
    if (const auto it = room.receipts.find(userId); it != room.receipts.end()) {
        for (const auto& [key, receipt] : it->second) {
            if (const Event* event = state.rooms.event(receipt.eventId))
                readPos = std::max(readPos, event->pos);
        }
    }
    int count = 0;
    for (const std::string& id : room.timeline) {
        const Event* event = state.rooms.event(id);
        const std::string type = event->type();
        if (event->pos > readPos && event->sender() != userId && (type == "m.room.message" || type == "m.room.encrypted"))
            ++count;
    }
    return count;
}

SyncResult buildSync(ServerState& state, const SyncRequest& request)
{
    SyncResult result;
    const std::int64_t now = state.ids.nowMs();
    // Read once, so that the timelines of joined rooms and next_batch end at the same position; a
    // later event falls to the next sync.
    const std::int64_t until = state.streamPos;
    const bool initial = request.since < 0;
    Json join = Json::object(), invite = Json::object(), leave = Json::object();
    User& user = state.accounts.require(request.userId);
    for (Room* room : state.rooms.all()) {
        const Event* member = state.rooms.stateEvent(*room, "m.room.member", request.userId);
        if (!member)
            continue;
        const std::string membership = member->json["content"].value("membership", "");
        const bool changed = member->pos > request.since;
        // A join newer than since makes the room fresh, because the client has yet to receive what
        // happened there before.
        RoomSyncContext c{state, request, *room, initial || request.fullState || (changed && membership == "join")};
        if (membership == "invite") {
            // An invitation is sent only to a client whose token is older than it; a pending one
            // isn't repeated in later syncs.
            if (changed)
                invite[room->id] = {{"invite_state", {{"events", strippedInviteState(state, *room, request.userId)}}}};
            continue;
        }
        const bool left = membership == "leave" || membership == "ban";
        // A room he left is skipped when he has forgotten it, when the leave isn't new and full
        // state wasn't asked for, or on a first sync without include_leave. The last test is
        // needed because on a first sync each leave looks new.
        if (left && (room->forgottenBy.contains(request.userId) || !(changed || request.fullState)
                     || (initial && !request.filter.includeLeave)))
            continue;
        if (!left && membership != "join")
            continue;
        bool limited = false;
        // For a room he left, the timeline ends with his own leave or ban, so he gets nothing that
        // was sent afterwards.
        const std::int64_t end = left ? member->pos : until;
        const auto timeline =
            timelineSlice(state, *room, c.fresh ? -1 : request.since, end, request.filter.timelineLimit, &limited);
        // An empty timeline puts the start just past the end, so stateBefore covers everything up
        // to end. If the first kept event is at 12, the state stops before 12 and prev_batch is
        // "t11".
        const std::int64_t startPos = timeline.empty() ? end + 1 : timeline.front()->pos;
        Json events = Json::array();
        for (const Event* event : timeline)
            events.push_back(clientEvent(*event, request.userId, request.deviceId));
        Json entry = {{"timeline",
                       {{"events", events}, {"limited", limited}, {"prev_batch", streamToken('t', startPos - 1)}}},
                      {"state", {{"events", stateBefore(c, startPos, timeline)}}}};
        const auto roomData = user.roomAccountData.find(room->id);
        entry["account_data"]["events"] = roomData == user.roomAccountData.end()
                                              ? Json::array()
                                              : accountDataSince(roomData->second, c.fresh ? -1 : request.since);
        if (left) {
            if (!c.fresh && events.empty() && entry["account_data"]["events"].empty())
                continue;
            leave[room->id] = entry;
            continue;
        }
        entry["ephemeral"]["events"] = ephemeral(c, steadyNowMs());
        if (!c.fresh && events.empty() && entry["ephemeral"]["events"].empty() && entry["account_data"]["events"].empty())
            continue;
        entry["unread_notifications"] = {{"notification_count", unreadCount(state, *room, request.userId)},
                                         {"highlight_count", 0}};
        entry["summary"] = summary(state, *room, request.userId);
        join[room->id] = entry;
    }
    Json presence = Json::array();
    for (const auto& [id, other] : state.accounts.all()) {
        // The second test matters on a first sync, where since is negative and a position of 0
        // would otherwise pass.
        if (other.presencePos > request.since && other.presencePos > 0)
            presence.push_back({{"type", "m.presence"},
                                {"sender", id},
                                {"content",
                                 {{"presence", other.presence},
                                  {"last_active_ago", std::max<std::int64_t>(0, now - other.lastActiveTs)},
                                  {"status_msg", other.statusMsg}}}});
    }
    const Json accountData = accountDataSince(user.accountData, request.since);
    result.body = {{"next_batch", streamToken('s', until)},
                   {"rooms", {{"join", join}, {"invite", invite}, {"leave", leave}, {"knock", Json::object()}}},
                   {"presence", {{"events", presence}}},
                   {"account_data", {{"events", accountData}}}};
    // Has to follow the assignment of the body, which would otherwise replace what is added here.
    // It is called on its own line because inside the condition below it could be skipped by
    // short-circuiting.
    const bool deviceNews = addDeviceSections(state, request, until, result.body);
    result.hasUpdates = deviceNews || !join.empty() || !invite.empty() || !leave.empty() || !presence.empty()
                        || !accountData.empty();
    return result;
}

} // namespace tessaly::devserver
