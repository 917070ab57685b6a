/*
 * Runs the background work tied to the one room being shown. open() first ends the previous room's
 * work through close(), then clears notifications, refreshes presence and hands over to
 * scheduleMemberLoad(). That method schedules the load at once or, while the room's info is still
 * absent, leaves a subscription that calls it again when the info arrives. roomId_ names the room
 * that loading, waiting and cancelling all refer to.
 */
#include "features/chat/room_shell/chat_room_opening.h"

#include "core/notifications/push_notification_service.h"
#include "core/providers/session_providers.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/people/auto_member_loader.h"
#include "features/chat/room_shell/direct_peer_presence_on_open.h"

namespace tessaly::features::chat {

ChatRoomOpening::ChatRoomOpening(platform::ProviderContainer& providers) : providers_(providers) {}

ChatRoomOpening::~ChatRoomOpening()
{
    close();
}

void ChatRoomOpening::open(const QString& roomId)
{
    // Must come before roomId_ is overwritten, because close() cancels the old room's load by that
    // id.
    close();
    roomId_ = roomId;
    if (!loader_)
        loader_ = providers_.read(core::autoMemberLoaderProvider).value();
    core::PushNotificationService::instance().cancelForRoom(roomId);
    refreshDirectPeerPresenceOnOpen(providers_.read(core::matrixPresenceRepositoryProvider).value(),
                                    providers_.read(core::roomInfoByIdProvider(roomId)).value());
    scheduleMemberLoad();
}

void ChatRoomOpening::close()
{
    roomInfoWaiter_.reset();
    // Before the first open() there is no loader, and after a close() the id is empty, so closing
    // twice cancels nothing a second time.
    if (loader_ && !roomId_.isEmpty())
        loader_->cancel(roomId_);
    roomId_.clear();
}

void ChatRoomOpening::scheduleMemberLoad()
{
    const std::optional<core::RoomInfo> info = providers_.read(core::roomInfoByIdProvider(roomId_)).value();
    if (!info) {
        if (!roomInfoWaiter_)
            roomInfoWaiter_ = providers_.listen(core::roomInfoByIdProvider(roomId_), [this](auto& holder) {
                if (!holder.value())
                    return;
                roomInfoWaiter_.reset();
                scheduleMemberLoad();
            });
        return;
    }
    // The personal cloud has nobody to load.
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    // Without a room service the vault test is skipped and the other conditions alone decide.
    if (!loader_ || info->isDirectChat || info->isSpace || info->membership != QLatin1String("join") ||
        (rooms && rooms->isPersonalVault(roomId_)))
        return;
    loader_->schedule(roomId_, providers_.read(core::roomMembersSnapshotProvider(roomId_)).value());
}

} // namespace tessaly::features::chat
