#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tessaly::platform::matrix {

struct StoredEvent {
    std::string eventId;
    std::string type;
    std::string sender;
    long long originServerTs = 0;
    std::optional<std::string> stateKey;
    nlohmann::ordered_json content;
    std::optional<std::string> transactionId;
};

struct RoomChanges {
    std::string roomId;
    std::string membership; // join, invite, leave
    std::vector<StoredEvent> state;
    std::vector<StoredEvent> timeline;
    bool limited = false;
    std::optional<std::string> prevBatch;
    std::vector<std::pair<std::string, nlohmann::ordered_json>> accountData;
};

// One sync answer, checked and flattened for the store.
struct SyncChanges {
    std::string nextBatch;
    std::vector<RoomChanges> rooms;
    std::vector<std::pair<std::string, nlohmann::ordered_json>> accountData;
    // Users whose device lists changed since the last sync.
    std::vector<std::string> deviceListsChanged;

    // Throws MatrixError (MalformedResponse) on anything that is not a sync answer.
    static SyncChanges parse(const nlohmann::ordered_json& sync);
};

// A room event from the server; throws MatrixError when required fields are wrong.
StoredEvent parseEvent(const nlohmann::ordered_json& event);

} // namespace tessaly::platform::matrix
