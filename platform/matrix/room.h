#pragma once

#include "platform/matrix/crypto/encryption_settings.h"
#include "platform/matrix/latest_receipts.h"
#include "platform/matrix/sync_changes.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::platform::matrix {

class MatrixStore;

struct RoomMember {
    std::string userId;
    std::string membership;
    std::string displayName;
    std::string avatarUrl;
};

// Nothing may be sent to a room whose encryption this client cannot follow:
// sending it in the clear would give away what the room encrypts.
class UnsupportedRoomEncryption : public std::runtime_error {
public:
    UnsupportedRoomEncryption(const std::string& roomId, std::string algorithm);
    // Empty when the room's m.room.encryption names none.
    const std::string& algorithm() const { return algorithm_; }

private:
    std::string algorithm_;
};

// A room's state as the store has it.
class Room {
public:
    Room(MatrixStore& store, std::string roomId);

    const std::string& id() const { return roomId_; }
    // The own membership: join, invite or leave.
    std::string membership() const;
    std::string name() const;
    std::string topic() const;
    std::string canonicalAlias() const;
    // m.room.history_visibility; "shared" when the room has none.
    std::string historyVisibility() const;
    // By the Matrix naming rules: the name, the canonical alias, the heroes'
    // names, else "Empty Room".
    std::string displayName() const;
    // Joined and invited members, by user id.
    std::vector<RoomMember> members() const;
    // The store's state generation: what was read of the room's state holds while it stays.
    std::uint64_t stateGeneration() const;
    // Joined, invited and knocking members.
    std::vector<RoomMember> participants() const;
    // The member event's display name, empty when it has none.
    std::string memberDisplayName(const std::string& userId) const;
    // The user's m.room.member state, with its unsigned data (prev_content).
    std::optional<StoredEvent> memberState(const std::string& userId) const;
    // The other side of a direct chat: whom the account's m.direct lists the
    // room under, else the inviter when our invitation is marked direct.
    std::optional<std::string> directPeer(const std::string& ownUserId) const;
    // The account whose store holds the room; empty before a session was stored.
    std::string ownUserId() const;
    // m.room.join_rules; empty when the room has none.
    std::string joinRule() const;
    std::optional<StoredEvent> state(const std::string& type, const std::string& stateKey = {}) const;
    // How events sent to the room are encrypted: absent while the room never
    // had m.room.encryption. From then on it never sends in the clear again:
    // throws UnsupportedRoomEncryption for an algorithm we do not speak, also
    // when a later event names none.
    std::optional<crypto::EncryptionSettings> encryption() const;
    // The newest events the store holds, oldest first.
    std::vector<StoredEvent> latestEvents(int limit) const;
    UnreadNotifications unreadNotifications() const;
    RoomSummary summary() const;
    // Locally only: the next sync's counts and flag replace it.
    void clearLocalUnread();
    // Puts back what clearLocalUnread took, when the server never heard of the read.
    void restoreLocalUnread(const UnreadNotifications& counts, bool markedUnread);
    std::optional<nlohmann::ordered_json> accountData(const std::string& type) const;
    // The other members' latest public read receipts, per scope, as sync reported them.
    LatestReceiptState latestReceipts() const;

    // The same room of the same store.
    bool operator==(const Room& other) const { return &store_ == &other.store_ && roomId_ == other.roomId_; }

private:
    std::vector<RoomMember> membersIn(std::initializer_list<std::string_view> memberships) const;
    std::string contentString(const char* type, const char* key) const;

    MatrixStore& store_;
    std::string roomId_;
};

} // namespace tessaly::platform::matrix
