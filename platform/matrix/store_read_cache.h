#pragma once

#include "platform/matrix/sync_changes.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tessaly::platform::matrix {

// What the store last read of a room, kept until a write touches that room:
// room lists and headers read the same few rows for every room many times
// between two syncs. The room's state is kept until a write changes state
// (forgetState): a message does not change who is in the room, and names and
// member lists are read for every message shown.
template <class Room, class Summary>
class StoreReadCache {
public:
    using Json = nlohmann::ordered_json;

    // The cached value for the key, else the read's result, then kept.
    const std::optional<Room>& room(const std::string& roomId, const std::function<std::optional<Room>()>& read)
    {
        auto& entry = rooms_[roomId];
        if (!entry.room)
            entry.room = read();
        return *entry.room;
    }
    const Summary& summary(const std::string& roomId, const std::function<Summary()>& read)
    {
        auto& entry = rooms_[roomId];
        if (!entry.summary)
            entry.summary = read();
        return *entry.summary;
    }
    const std::optional<StoredEvent>& state(const std::string& roomId, const std::string& type,
                                            const std::string& stateKey,
                                            const std::function<std::optional<StoredEvent>()>& read)
    {
        auto& states = states_[roomId].byKey;
        const auto key = std::make_pair(type, stateKey);
        auto it = states.find(key);
        if (it == states.end())
            it = states.emplace(key, read()).first;
        return it->second;
    }
    const std::vector<StoredEvent>& roomState(const std::string& roomId,
                                              const std::function<std::vector<StoredEvent>()>& read)
    {
        auto& entry = states_[roomId];
        if (!entry.all)
            entry.all = read();
        return *entry.all;
    }
    const std::optional<Json>& accountData(const std::string& roomId, const std::string& type,
                                           const std::function<std::optional<Json>()>& read)
    {
        auto& data = roomId.empty() ? global_ : rooms_[roomId].accountData;
        auto it = data.find(type);
        if (it == data.end())
            it = data.emplace(type, read()).first;
        return it->second;
    }

    void forgetRoom(const std::string& roomId) { rooms_.erase(roomId); }
    void forgetState(const std::string& roomId) { states_.erase(roomId); }
    void forgetGlobal() { global_.clear(); }
    void clear()
    {
        rooms_.clear();
        states_.clear();
        global_.clear();
    }

private:
    struct Entry {
        std::optional<std::optional<Room>> room;
        std::optional<Summary> summary;
        std::map<std::string, std::optional<Json>> accountData;
    };
    struct States {
        std::map<std::pair<std::string, std::string>, std::optional<StoredEvent>> byKey;
        std::optional<std::vector<StoredEvent>> all;
    };
    std::unordered_map<std::string, Entry> rooms_;
    std::unordered_map<std::string, States> states_;
    std::map<std::string, std::optional<Json>> global_;
};

} // namespace tessaly::platform::matrix
