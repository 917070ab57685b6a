#pragma once

#include <QHash>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace tessaly::platform::matrix {
class MatrixClient;
class Room;
struct StoredEvent;
}

namespace tessaly::core {

struct SenderIdentity {
    std::optional<QString> avatarUrl;
    QString displayName;
};

// Event id to the previous member content inferred for it.
using InferredPrevContent = QHash<QString, nlohmann::ordered_json>;

struct SenderIdentityInputs {
    // The room the sender is shown in, when there is one.
    const platform::matrix::Room* room = nullptr;
    // The room's inferred previous member contents, when known.
    const InferredPrevContent* inferredPrevContent = nullptr;
    // Searched room by room while the name or the avatar is still missing.
    platform::matrix::MatrixClient* client = nullptr;
    std::optional<QString> fallbackName;
    std::optional<QString> fallbackAvatar;
};

// The name and picture to show for a sender, from memory only; a found name
// is remembered for this viewer.
SenderIdentity resolveSenderIdentity(const QString& senderId, const SenderIdentityInputs& inputs);
// The previous value of a member field of a member state event, or none.
std::optional<QString> memberPrevValue(const platform::matrix::StoredEvent& memberEvent, const char* key);

} // namespace tessaly::core
