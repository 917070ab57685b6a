#pragma once

#include "platform/matrix/sync_changes.h"

#include <optional>
#include <string>
#include <vector>

namespace tessaly::platform::matrix {

class MatrixStore;

struct RoomMember {
    std::string userId;
    std::string membership;
    std::string displayName;
};

// A room's state as the store has it.
class Room {
public:
    Room(MatrixStore& store, std::string roomId);

    const std::string& id() const { return roomId_; }
    std::string name() const;
    std::string topic() const;
    // Joined and invited members, by user id.
    std::vector<RoomMember> members() const;
    std::optional<StoredEvent> state(const std::string& type, const std::string& stateKey = {}) const;

private:
    std::string contentString(const char* type, const char* key) const;

    MatrixStore& store_;
    std::string roomId_;
};

} // namespace tessaly::platform::matrix
