#include "platform/matrix/client_encryption.h"

#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/matrix_store.h"

#include <QPointer>
#include <algorithm>

namespace tessaly::platform::matrix {
namespace {

// The newest events of each room whose keys are asked for; older ones come
// back from the backup or by the manual request on their bubble.
constexpr int kEventsLookedAt = 200;

} // namespace

QCoro::Task<void> ClientEncryption::renewOlmSessions()
{
    QPointer<ClientEncryption> self(this);
    std::vector<std::string> users = storedRoomMembers();
    users.push_back(machine_->userId());
    std::sort(users.begin(), users.end());
    users.erase(std::unique(users.begin(), users.end()), users.end());
    // The store forgot their devices too: they are asked for before anything is claimed.
    co_await refreshDeviceKeys(users);
    if (!self)
        co_return;
    machine_->renewOlmSessions(users);
    co_await sendOutgoingRequests();
}

QCoro::Task<std::size_t> ClientEncryption::requestMissingRoomKeys()
{
    std::size_t asked = 0;
    for (const std::string& roomId : joinedEncryptedRooms()) {
        for (const StoredEvent& event : store_.timeline(roomId, kEventsLookedAt)) {
            if (event.type != "m.room.encrypted")
                continue;
            const std::string sessionId = crypto::textOf(event.content, "session_id");
            if (sessionId.empty() || machine_->firstKnownIndex(roomId, sessionId))
                continue;
            if (machine_->requestRoomKey(roomId, event.sender, event.content))
                ++asked;
        }
    }
    if (asked > 0)
        co_await sendOutgoingRequests();
    co_return asked;
}

} // namespace tessaly::platform::matrix
