/*
 * Holds back a room's subscriptions until the QML view is complete and renews them on each real
 * change of room; an id set earlier is only stored until componentComplete() subscribes.
 */
#include "features/chat/room_header/room_scoped_controller.h"

namespace tessaly::features::chat {

RoomScopedController::RoomScopedController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers)
{
}

void RoomScopedController::setRoomId(const QString& roomId)
{
    if (roomId == roomId_)
        return;
    roomId_ = roomId;
    Q_EMIT roomIdChanged();
    if (completed_)
        resubscribe();
}

void RoomScopedController::componentComplete()
{
    completed_ = true;
    resubscribe();
}

void RoomScopedController::resubscribe()
{
    subscriptions_.clear();
    subscribe();
}

} // namespace tessaly::features::chat
