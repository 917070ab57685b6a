// Converting the stores to JSON and back, for the SQLite file.
#include "devserver/accounts.h"
#include "devserver/room_store.h"

namespace tessaly::devserver {
namespace {

// The position is saved with the content because a sync compares it with the client's token;
// without it, a loaded entry couldn't be placed before or after that token.
Json versionedMap(const std::map<std::string, Versioned>& map)
{
    Json out = Json::object();
    for (const auto& [key, item] : map)
        out[key] = {{"content", item.content}, {"pos", item.pos}};
    return out;
}

// Reverse of versionedMap. A missing "content" or "pos" throws from at(), so an incomplete entry
// stops the load instead of coming back half filled.
std::map<std::string, Versioned> versionedFrom(const Json& json)
{
    std::map<std::string, Versioned> out;
    for (const auto& [key, item] : json.items())
        out[key] = {item.at("content"), item.at("pos").get<std::int64_t>()};
    return out;
}

// A session becomes the array [user id, device id]. The order is the format, as sessionsFrom reads
// by index and has no names to check.
Json sessions(const std::map<std::string, Session>& map)
{
    Json out = Json::object();
    for (const auto& [token, session] : map)
        out[token] = {session.userId, session.deviceId};
    return out;
}

std::map<std::string, Session> sessionsFrom(const Json& json)
{
    std::map<std::string, Session> out;
    for (const auto& [token, pair] : json.items())
        out[token] = {pair.at(0).get<std::string>(), pair.at(1).get<std::string>()};
    return out;
}

// userFrom reads the same keys, so a new field needs a change on both sides. A device's id is
// saved only as the key of its entry, and userFrom copies it from there back into the device.
Json userJson(const User& user)
{
    Json devices = Json::object();
    for (const auto& [id, device] : user.devices)
        devices[id] = {{"name", device.displayName}, {"seen", device.lastSeenTs}};
    Json roomData = Json::object();
    for (const auto& [roomId, data] : user.roomAccountData)
        roomData[roomId] = versionedMap(data);
    Json filters = Json::object();
    for (const auto& [id, filter] : user.filters)
        filters[id] = filter;
    return {{"id", user.id},           {"hash", user.passwordHash},     {"displayname", user.displayName},
            {"avatar", user.avatarUrl}, {"admin", user.admin},           {"created", user.createdTs},
            {"devices", devices},       {"filters", filters},            {"presence", user.presence},
            {"status", user.statusMsg}, {"active", user.lastActiveTs},   {"presence_pos", user.presencePos},
            {"data", versionedMap(user.accountData)}, {"room_data", roomData}, {"pushers", user.pushers},
            {"push_rules", user.pushRules}, {"profile_fields", user.profileFields}};
}

// Expects a new user: devices, filters and room data are added to the maps he already has, while
// the other fields are replaced.
void userFrom(User& user, const Json& json)
{
    user.id = json.at("id");
    user.passwordHash = json.at("hash");
    user.displayName = json.at("displayname");
    user.avatarUrl = json.at("avatar");
    // The one field that may be absent, which gives an empty object; the others throw when their
    // key is missing.
    user.profileFields = json.value("profile_fields", Json::object());
    user.admin = json.at("admin");
    user.createdTs = json.at("created");
    for (const auto& [id, device] : json.at("devices").items())
        user.devices[id] = {id, device.at("name"), device.at("seen")};
    for (const auto& [id, filter] : json.at("filters").items())
        user.filters[id] = filter;
    user.presence = json.at("presence");
    user.statusMsg = json.at("status");
    user.lastActiveTs = json.at("active");
    user.presencePos = json.at("presence_pos");
    user.accountData = versionedFrom(json.at("data"));
    for (const auto& [roomId, data] : json.at("room_data").items())
        user.roomAccountData[roomId] = versionedFrom(data);
    user.pushers = json.at("pushers").get<std::vector<Json>>();
    user.pushRules = json.at("push_rules");
}

} // namespace

Json Accounts::toJson() const
{
    Json users = Json::array();
    for (const auto& [id, user] : users_)
        users.push_back(userJson(user));
    return {{"users", users}, {"access", sessions(accessTokens_)}, {"refresh", sessions(refreshTokens_)}};
}

void Accounts::fromJson(const Json& json)
{
    // The index operator creates the user under his id before userFrom fills him. Users already in
    // the map stay, whereas the two token maps below are replaced as a whole.
    for (const Json& entry : json.at("users"))
        userFrom(users_[entry.at("id").get<std::string>()], entry);
    accessTokens_ = sessionsFrom(json.at("access"));
    refreshTokens_ = sessionsFrom(json.at("refresh"));
}

// Current state and the transaction index get no section of their own, because fromJson derives
// both from the events. Typing isn't written either and doesn't survive a reload.
Json RoomStore::toJson() const
{
    Json rooms = Json::array();
    for (const auto& [id, room] : rooms_) {
        Json receipts = Json::object();
        for (const auto& [userId, byKey] : room.receipts) {
            // Order of the array: event id, time, position, thread id. fromJson reads it back by
            // index.
            for (const auto& [key, r] : byKey)
                receipts[userId][key] = {r.eventId, r.ts, r.pos, r.threadId};
        }
        Json events = Json::array();
        // Written in timeline order, which fromJson needs to arrive at the same state.
        for (const std::string& eventId : room.timeline) {
            const Event& e = events_.at(eventId);
            events.push_back({{"json", e.json}, {"pos", e.pos}, {"device", e.deviceId}, {"txn", e.txnId}});
        }
        rooms.push_back({{"id", id}, {"events", events}, {"receipts", receipts}, {"forgotten", room.forgottenBy},
                         {"directory", room.inDirectory}});
    }
    return {{"rooms", rooms}, {"aliases", aliases_}};
}

void RoomStore::fromJson(const Json& json)
{
    for (const Json& entry : json.at("rooms")) {
        Room& room = create(entry.at("id"));
        for (const Json& item : entry.at("events")) {
            Event event{item.at("json"), item.at("pos"), item.at("device"), item.at("txn")};
            // Taken before the event is moved into events_ below; after the move its JSON is no
            // longer there to read the id from.
            const std::string eventId = event.id();
            // A later event overwrites an earlier one with the same type and state key: of two
            // m.room.name events in the timeline, the second ends up as the current name.
            if (event.isState())
                room.state[{event.type(), event.json["state_key"].get<std::string>()}] = eventId;
            // Events without a transaction id stay out of the index, where those of one sender and
            // device would all share a single key.
            if (!event.txnId.empty())
                transactions_[{event.sender(), event.deviceId, event.txnId}] = eventId;
            room.timeline.push_back(eventId);
            events_[eventId] = std::move(event);
        }
        for (const auto& [userId, byKey] : entry.at("receipts").items()) {
            for (const auto& [key, r] : byKey.items())
                room.receipts[userId][key] = {r.at(0), r.at(1), r.at(2), r.at(3)};
        }
        room.forgottenBy = entry.at("forgotten").get<std::set<std::string>>();
        // An entry without "directory" loads as not listed.
        room.inDirectory = entry.value("directory", false);
    }
    aliases_ = json.at("aliases").get<std::map<std::string, std::string>>();
}

} // namespace tessaly::devserver
