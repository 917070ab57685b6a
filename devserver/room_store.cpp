/*
 * Keeps rooms and events in memory and answers permission questions from them. Events live once in
 * a map by id, while a room's timeline and state hold just ids, so a change to a stored event
 * shows wherever it is looked up. Memberships, power levels and visibility have no fields of their
 * own: they are read from the current state event each time. Storing an event through append keeps
 * the timeline, state and transaction index in step.
 */
#include "devserver/room_store.h"

namespace tessaly::devserver {
namespace {

// Accepts a level as an integer or a string, so 50 and "50" both give 50. A missing key, a string
// that does not start with a number, such as "high", or another type gives the fallback.
int levelOf(const Json& content, const char* key, int fallback)
{
    const auto it = content.find(key);
    if (it == content.end())
        return fallback;
    if (it->is_number_integer())
        return it->get<int>();
    if (it->is_string()) {
        try {
            return std::stoi(it->get<std::string>());
        } catch (const std::exception&) {
            return fallback;
        }
    }
    return fallback;
}

} // namespace

Room* RoomStore::find(const std::string& roomId)
{
    const auto it = rooms_.find(roomId);
    return it == rooms_.end() ? nullptr : &it->second;
}

Room& RoomStore::requireVisible(const std::string& roomId, const std::string& userId)
{
    Room* room = find(roomId);
    // Membership is empty when the user has no member event here, so users who left or were banned
    // still pass. Callers that need a current member must check for join themselves.
    if (!room || membership(*room, userId).empty())
        forbidden("You are not in this room or it does not exist.");
    return *room;
}

Room& RoomStore::requireReadable(const std::string& roomId, const std::string& userId)
{
    Room* room = find(roomId);
    return room && isWorldReadable(*room) ? *room : requireVisible(roomId, userId);
}

bool RoomStore::isWorldReadable(const Room& room) const
{
    return stateContent(room, "m.room.history_visibility").value("history_visibility", "") == "world_readable";
}

std::vector<Room*> RoomStore::all()
{
    std::vector<Room*> out;
    for (auto& [id, room] : rooms_)
        out.push_back(&room);
    return out;
}

Room& RoomStore::create(const std::string& roomId)
{
    Room& room = rooms_[roomId];
    room.id = roomId;
    return room;
}

const Event* RoomStore::event(const std::string& eventId) const
{
    const auto it = events_.find(eventId);
    return it == events_.end() ? nullptr : &it->second;
}

Event* RoomStore::event(const std::string& eventId)
{
    const auto it = events_.find(eventId);
    return it == events_.end() ? nullptr : &it->second;
}

const Event& RoomStore::append(Room& room, Json json, std::int64_t pos, std::int64_t ts, const std::string& eventId,
                               const std::string& deviceId, const std::string& txnId)
{
    json["event_id"] = eventId;
    json["room_id"] = room.id;
    json["origin_server_ts"] = ts;
    // An empty state key counts as well. The replaced event is looked up before the state entry is
    // overwritten, since that entry is what leads to it: a room's second topic thus carries the
    // first one's id, content and sender in unsigned.
    if (json.contains("state_key")) {
        const auto key = std::make_pair(json["type"].get<std::string>(), json["state_key"].get<std::string>());
        if (const auto previous = room.state.find(key); previous != room.state.end()) {
            const Event& old = events_.at(previous->second);
            json["unsigned"]["replaces_state"] = old.id();
            json["unsigned"]["prev_content"] = old.json["content"];
            json["unsigned"]["prev_sender"] = old.sender();
        }
        room.state[key] = eventId;
    }
    // Inserting into an unordered_map leaves references to its elements valid, so a caller may
    // hold on to the returned event while further ones are stored.
    Event& event = events_[eventId];
    event.json = std::move(json);
    event.pos = pos;
    event.deviceId = deviceId;
    event.txnId = txnId;
    room.timeline.push_back(eventId);
    if (!txnId.empty())
        transactions_[{event.sender(), deviceId, txnId}] = eventId;
    return event;
}

const Event* RoomStore::stateEvent(const Room& room, const std::string& type, const std::string& stateKey) const
{
    const auto it = room.state.find({type, stateKey});
    return it == room.state.end() ? nullptr : event(it->second);
}

Json RoomStore::stateContent(const Room& room, const std::string& type, const std::string& stateKey) const
{
    // Missing state gives an empty object, so callers can read fields with defaults and need no
    // null check.
    const Event* found = stateEvent(room, type, stateKey);
    return found ? found->json["content"] : Json::object();
}

std::string RoomStore::membership(const Room& room, const std::string& userId) const
{
    const Json content = stateContent(room, "m.room.member", userId);
    return content.value("membership", "");
}

std::vector<std::string> RoomStore::members(const Room& room, const std::string& membershipWanted) const
{
    std::vector<std::string> out;
    for (const auto& [key, eventId] : room.state) {
        if (key.first == "m.room.member" && membership(room, key.second) == membershipWanted)
            out.push_back(key.second);
    }
    return out;
}

int RoomStore::powerLevel(const Room& room, const std::string& userId) const
{
    const Json levels = stateContent(room, "m.room.power_levels");
    // Being listed under users decides, even if the listed value cannot be read as a level: that
    // gives 0, not users_default.
    if (levels.contains("users") && levels["users"].is_object() && levels["users"].contains(userId))
        return levelOf(levels["users"], userId.c_str(), 0);
    return levelOf(levels, "users_default", 0);
}

int RoomStore::requiredLevel(const Room& room, const std::string& eventType, bool isState) const
{
    const Json levels = stateContent(room, "m.room.power_levels");
    if (levels.contains("events") && levels["events"].is_object() && levels["events"].contains(eventType))
        return levelOf(levels["events"], eventType.c_str(), 0);
    // In a room without power levels, state events need 50 and others 0, while powerLevel gives
    // everyone 0.
    return isState ? levelOf(levels, "state_default", 50) : levelOf(levels, "events_default", 0);
}

int RoomStore::actionLevel(const Room& room, const char* action) const
{
    const Json levels = stateContent(room, "m.room.power_levels");
    return levelOf(levels, action, std::string(action) == "invite" ? 0 : 50);
}

std::string RoomStore::resolveAlias(const std::string& alias) const
{
    const auto it = aliases_.find(alias);
    return it == aliases_.end() ? std::string() : it->second;
}

std::string RoomStore::sentEvent(const std::string& userId, const std::string& deviceId, const std::string& txnId) const
{
    // Transaction ids count per user and device, so two devices may use the same one. An empty
    // result means that no event was recorded for it.
    const auto it = transactions_.find({userId, deviceId, txnId});
    return it == transactions_.end() ? std::string() : it->second;
}

} // namespace tessaly::devserver
