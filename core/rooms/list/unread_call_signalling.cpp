#include "core/rooms/list/unread_call_signalling.h"

#include "core/rooms/timeline/timeline_visibility.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/sync_changes.h"

namespace tessaly::core {
namespace {

// The newest events looked at: a longer unread run is taken as the server counted it.
constexpr int kLookedAtMost = 100;

} // namespace

int unreadCallSignalling(const platform::matrix::Room& room, platform::matrix::MatrixClient* client,
                         const std::string& ownUserId, long long counted)
{
    platform::matrix::ClientEncryption* encryption = client ? client->encryption() : nullptr;
    if (counted <= 0 || !encryption)
        return 0;
    const std::vector<platform::matrix::StoredEvent> recent = room.latestEvents(kLookedAtMost);
    int calls = 0;
    long long seen = 0;
    // Newest first, over the events every server counts: others' messages, readable or not.
    for (auto event = recent.rbegin(); event != recent.rend() && seen < counted; ++event) {
        if (event->sender == ownUserId || (event->type != "m.room.encrypted" && event->type != "m.room.message"))
            continue;
        ++seen;
        if (event->type == "m.room.encrypted"
            && isVoipSignalingEventType(QString::fromStdString(encryption->decrypt(room.id(), *event).type)))
            ++calls;
    }
    return calls;
}

} // namespace tessaly::core
