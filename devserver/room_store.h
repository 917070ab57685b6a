#pragma once

#include "devserver/matrix_error.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace tessaly::devserver {

struct Event {
    // Client format: event_id, type, sender, room_id, origin_server_ts, content, state_key?, unsigned?
    Json json;
    std::int64_t pos = 0;
    std::string deviceId;
    std::string txnId;

    const std::string& id() const { return json["event_id"].get_ref<const std::string&>(); }
    std::string type() const { return json.value("type", ""); }
    std::string sender() const { return json.value("sender", ""); }
    bool isState() const { return json.contains("state_key"); }
};

struct Receipt {
    std::string eventId;
    std::int64_t ts = 0;
    std::int64_t pos = 0;
    std::string threadId;
};

struct Room {
    std::string id;
    std::vector<std::string> timeline;
    std::map<std::pair<std::string, std::string>, std::string> state;
    // userId -> "type|thread" -> receipt
    std::map<std::string, std::map<std::string, Receipt>> receipts;
    // userId -> steady-clock deadline in ms
    std::map<std::string, std::int64_t> typingUntil;
    std::int64_t typingPos = 0;
    std::set<std::string> forgottenBy;
    // Listed in the public room directory.
    bool inDirectory = false;
};

// Rooms, their events and the rules on who may do what in them.
class RoomStore {
public:
    Room* find(const std::string& roomId);
    // Unknown rooms and rooms the user never was in look the same.
    Room& requireVisible(const std::string& roomId, const std::string& userId);
    // A world-readable room's history and state are open to any user, member or not, as real servers keep them.
    Room& requireReadable(const std::string& roomId, const std::string& userId);
    bool isWorldReadable(const Room& room) const;
    std::vector<Room*> all();
    Room& create(const std::string& roomId);

    const Event* event(const std::string& eventId) const;
    Event* event(const std::string& eventId);

    // Stores an event the caller has filled (type, sender, content, state_key)
    // and applies it to the room state.
    const Event& append(Room& room, Json json, std::int64_t pos, std::int64_t ts, const std::string& eventId,
                        const std::string& deviceId = {}, const std::string& txnId = {});

    const Event* stateEvent(const Room& room, const std::string& type, const std::string& stateKey) const;
    Json stateContent(const Room& room, const std::string& type, const std::string& stateKey = {}) const;
    std::string membership(const Room& room, const std::string& userId) const;
    std::vector<std::string> members(const Room& room, const std::string& membership) const;

    int powerLevel(const Room& room, const std::string& userId) const;
    int requiredLevel(const Room& room, const std::string& eventType, bool isState) const;
    // "kick", "ban", "invite", "redact"
    int actionLevel(const Room& room, const char* action) const;

    std::string resolveAlias(const std::string& alias) const;
    void addAlias(const std::string& alias, const std::string& roomId, const std::string& creator = {})
    {
        aliases_[alias] = roomId;
        aliasCreators_[alias] = creator;
    }
    void removeAlias(const std::string& alias)
    {
        aliases_.erase(alias);
        aliasCreators_.erase(alias);
    }
    // Who registered the alias in this run; empty when unknown.
    std::string aliasCreator(const std::string& alias) const
    {
        const auto it = aliasCreators_.find(alias);
        return it == aliasCreators_.end() ? std::string() : it->second;
    }

    // Idempotent sends: the event first sent with this transaction.
    std::string sentEvent(const std::string& userId, const std::string& deviceId, const std::string& txnId) const;

    // For persistence; typing notices are not kept.
    Json toJson() const;
    void fromJson(const Json& json);

private:
    std::map<std::string, Room> rooms_;
    std::unordered_map<std::string, Event> events_;
    std::map<std::string, std::string> aliases_;
    std::map<std::string, std::string> aliasCreators_;
    std::map<std::tuple<std::string, std::string, std::string>, std::string> transactions_;
};

} // namespace tessaly::devserver
