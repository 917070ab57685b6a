#pragma once

#include "platform/matrix/sync_changes.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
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
// member lists are read for every message shown; a sync's state rows are put
// in place in what is kept (updateState). A user's member state across all
// rooms is kept until a write names that member or the state is forgotten.
template <class Room, class Summary>
class StoreReadCache {
public:
    using Json = nlohmann::ordered_json;

    // Changes with every change of the state and is never the same for two caches,
    // so what callers keep of the state is never taken for another account's.
    std::uint64_t stateGeneration() const { return stateGeneration_; }

    // The cached value for the key, else the read's result, then kept.
    const std::optional<Room>& room(const std::string& roomId, const std::function<std::optional<Room>()>& read)
    {
        auto& entry = entries_[roomId];
        if (!entry.room)
            entry.room = read();
        return *entry.room;
    }
    const Summary& summary(const std::string& roomId, const std::function<Summary()>& read)
    {
        auto& entry = entries_[roomId];
        if (!entry.summary)
            entry.summary = read();
        return *entry.summary;
    }
    const std::optional<StoredEvent>& state(const std::string& roomId, const std::string& type,
                                            const std::string& stateKey,
                                            const std::function<std::optional<StoredEvent>()>& read)
    {
        // Found without copying the key: a room's member is looked up for every message shown.
        States& room = states_[roomId];
        auto& states = room.byKey[type];
        auto it = states.find(stateKey);
        if (it == states.end())
            // The whole state, once read, answers for every room a sender's name is looked for in.
            it = states.emplace(stateKey, room.all ? find(*room.all, type, stateKey) : read()).first;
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
    // Room id and member state of each room that has one for the user.
    using Memberships = std::vector<std::pair<std::string, StoredEvent>>;
    const Memberships& memberships(const std::string& userId, const std::function<Memberships()>& read)
    {
        auto it = memberships_.find(userId);
        if (it == memberships_.end())
            it = memberships_.emplace(userId, read()).first;
        return it->second;
    }
    const std::vector<Room>& rooms(const std::function<std::vector<Room>()>& read)
    {
        if (!rooms_)
            rooms_ = read();
        return *rooms_;
    }
    const std::optional<Json>& accountData(const std::string& roomId, const std::string& type,
                                           const std::function<std::optional<Json>()>& read)
    {
        auto& data = roomId.empty() ? global_ : entries_[roomId].accountData;
        auto it = data.find(type);
        if (it == data.end())
            it = data.emplace(type, read()).first;
        return it->second;
    }

    // Forgets the list of rooms as well: a write to a room may add it or change its membership.
    void forgetRoom(const std::string& roomId)
    {
        entries_.erase(roomId);
        rooms_.reset();
    }
    // The rows of a room's state that a write replaced, by type and state
    // key: what is kept of the room's state takes them as `read` gives them
    // now, and only the named members' memberships are read again.
    using StateKeys = std::vector<std::pair<std::string, std::string>>;
    void updateState(const std::string& roomId, const StateKeys& written,
                     const std::function<std::optional<StoredEvent>(const std::string& type, const std::string& stateKey)>& read)
    {
        stateGeneration_ = nextGeneration();
        const auto kept = states_.find(roomId);
        for (const auto& [type, stateKey] : written) {
            if (type == "m.room.member")
                memberships_.erase(stateKey);
            if (kept == states_.end())
                continue;
            States& room = kept->second;
            if (const auto byType = room.byKey.find(type); byType != room.byKey.end())
                byType->second.erase(stateKey);
            if (room.all)
                replaceRow(*room.all, type, stateKey, read(type, stateKey));
        }
    }
    // A change in one room's state may add or change a user's membership there.
    void forgetState(const std::string& roomId)
    {
        states_.erase(roomId);
        memberships_.clear();
        stateGeneration_ = nextGeneration();
    }
    void forgetGlobal() { global_.clear(); }
    void clear()
    {
        entries_.clear();
        rooms_.reset();
        states_.clear();
        memberships_.clear();
        global_.clear();
        stateGeneration_ = nextGeneration();
    }

private:
    static std::uint64_t nextGeneration()
    {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }
    // The state is kept in the store's order, by type and then state key.
    static void replaceRow(std::vector<StoredEvent>& state, const std::string& type, const std::string& stateKey,
                           std::optional<StoredEvent> row)
    {
        const auto at = std::lower_bound(state.begin(), state.end(), std::pair(&type, &stateKey),
                                         [](const StoredEvent& event, const auto& key) {
                                             const int byType = event.type.compare(*key.first);
                                             return byType < 0 || (byType == 0 && event.stateKey.value_or(std::string()) < *key.second);
                                         });
        const bool present = at != state.end() && at->type == type && at->stateKey == stateKey;
        if (present && row)
            *at = std::move(*row);
        else if (present)
            state.erase(at);
        else if (row)
            state.insert(at, std::move(*row));
    }
    static std::optional<StoredEvent> find(const std::vector<StoredEvent>& state, const std::string& type,
                                           const std::string& stateKey)
    {
        for (const StoredEvent& event : state)
            if (event.type == type && event.stateKey == stateKey)
                return event;
        return std::nullopt;
    }

    struct Entry {
        std::optional<std::optional<Room>> room;
        std::optional<Summary> summary;
        std::map<std::string, std::optional<Json>> accountData;
    };
    struct States {
        // By type, then state key.
        std::map<std::string, std::map<std::string, std::optional<StoredEvent>>> byKey;
        std::optional<std::vector<StoredEvent>> all;
    };
    std::unordered_map<std::string, Entry> entries_;
    std::optional<std::vector<Room>> rooms_;
    std::unordered_map<std::string, States> states_;
    std::unordered_map<std::string, Memberships> memberships_;
    std::map<std::string, std::optional<Json>> global_;
    std::uint64_t stateGeneration_ = nextGeneration();
};

} // namespace tessaly::platform::matrix
