#pragma once

#include "platform/state/provider_container.h"

#include <QString>
#include <memory>
#include <optional>

namespace tessaly::core {
class AutoMemberLoader;
}

namespace tessaly::features::chat {

// What the room screen starts once it shows a room and stops when it leaves
// it: the room's notifications are withdrawn, a direct peer's presence is
// fetched afresh, and a joined group room's full member list loads in the
// background, once the room's facts have arrived.
class ChatRoomOpening {
public:
    explicit ChatRoomOpening(platform::ProviderContainer& providers);
    ~ChatRoomOpening();
    ChatRoomOpening(const ChatRoomOpening&) = delete;
    ChatRoomOpening& operator=(const ChatRoomOpening&) = delete;

    // Ends what an earlier room started.
    void open(const QString& roomId);
    // Cancels the room's member load and stops waiting for its facts.
    void close();

private:
    void scheduleMemberLoad();

    platform::ProviderContainer& providers_;
    // Read once, at the first room: the loader of the account the screen started with.
    std::shared_ptr<core::AutoMemberLoader> loader_;
    QString roomId_;
    std::optional<platform::Subscription> roomInfoWaiter_;
};

} // namespace tessaly::features::chat
