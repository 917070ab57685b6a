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
// between two syncs.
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
        auto& states = rooms_[roomId].state;
        const auto key = std::make_pair(type, stateKey);
        auto it = states.find(key);
        if (it == states.end())
            it = states.emplace(key, read()).first;
        return it->second;
    }
    // The whole state of the room: a room of thousands of members is read by
    // every member list, mention and directory after each of its changes.
    const std::vector<StoredEvent>& allState(const std::string& roomId,
                                             const std::function<std::vector<StoredEvent>()>& read)
    {
        auto& entry = rooms_[roomId];
        if (!entry.allState)
            entry.allState = read();
        return *entry.allState;
    }
    const std::vector<Room>& roomList(const std::function<std::vector<Room>()>& read)
    {
        if (!roomList_)
            roomList_ = read();
        return *roomList_;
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
    void forgetGlobal() { global_.clear(); }
    void forgetRoomList() { roomList_.reset(); }
    void clear()
    {
        rooms_.clear();
        global_.clear();
        roomList_.reset();
    }

private:
    struct Entry {
        std::optional<std::optional<Room>> room;
        std::optional<Summary> summary;
        std::map<std::pair<std::string, std::string>, std::optional<StoredEvent>> state;
        std::optional<std::vector<StoredEvent>> allState;
        std::map<std::string, std::optional<Json>> accountData;
    };
    std::unordered_map<std::string, Entry> rooms_;
    std::map<std::string, std::optional<Json>> global_;
    std::optional<std::vector<Room>> roomList_;
};

} // namespace tessaly::platform::matrix
