#pragma once

#include <nlohmann/json.hpp>
#include <map>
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
    // The event's "unsigned" object as the server sent it (prev_content, redacted_because, ...).
    nlohmann::ordered_json unsignedData;
    // The event an m.room.redaction removes.
    std::optional<std::string> redacts;
};

// A room's notification counts as the server counted them.
struct UnreadNotifications {
    long long notificationCount = 0;
    long long highlightCount = 0;
    bool operator==(const UnreadNotifications&) const = default;
};

// The room summary; a field the server left out is unchanged.
struct RoomSummary {
    std::optional<long long> joinedMemberCount;
    std::optional<long long> invitedMemberCount;
    std::optional<std::vector<std::string>> heroes;
    bool operator==(const RoomSummary&) const = default;
};

struct PresenceUpdate {
    std::string userId;
    std::string presence; // online, unavailable, offline
    std::optional<long long> lastActiveAgo;
};

struct RoomChanges {
    std::string roomId;
    std::string membership; // join, invite, leave
    std::vector<StoredEvent> state;
    std::vector<StoredEvent> timeline;
    bool limited = false;
    std::optional<std::string> prevBatch;
    std::vector<std::pair<std::string, nlohmann::ordered_json>> accountData;
    // Absent: unchanged since the last sync.
    std::optional<UnreadNotifications> unreadNotifications;
    RoomSummary summary;
    // The content of each ephemeral m.receipt event, in sync order.
    std::vector<nlohmann::ordered_json> receipts;
    // The users typing now, from the room's last m.typing event; absent when the sync has none.
    std::optional<std::vector<std::string>> typingUserIds;
};

// A message sent straight to this device.
struct ToDeviceMessage {
    std::string sender;
    std::string type;
    nlohmann::ordered_json content;
};

// One sync answer, checked and flattened for the store.
struct SyncChanges {
    std::string nextBatch;
    std::vector<RoomChanges> rooms;
    std::vector<std::pair<std::string, nlohmann::ordered_json>> accountData;
    // Users whose device lists changed since the last sync.
    std::vector<std::string> deviceListsChanged;
    // Users we no longer share a room with.
    std::vector<std::string> deviceListsLeft;
    std::vector<ToDeviceMessage> toDevice;
    // Absent when the sync does not carry them.
    std::optional<std::map<std::string, long long>> oneTimeKeyCounts;
    // Absent when the server does not say.
    std::optional<std::vector<std::string>> unusedFallbackKeyTypes;
    std::vector<PresenceUpdate> presence;

    // Throws MatrixError (MalformedResponse) on anything that is not a sync answer.
    static SyncChanges parse(const nlohmann::ordered_json& sync);
};

// A room event from the server; throws MatrixError when required fields are wrong.
StoredEvent parseEvent(const nlohmann::ordered_json& event);

} // namespace tessaly::platform::matrix
