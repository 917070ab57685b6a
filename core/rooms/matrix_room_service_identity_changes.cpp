/*
 * Records that another user's identity changed, and when, and later clears that record once the
 * user acknowledges it, emitting the open timelines so that their rows follow.
 */
#include "core/rooms/matrix_room_service.h"

#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::core {

void MatrixRoomService::onIdentityChanged(const std::string& userId)
{
    // Our own change is the account's security alert, never a room's row.
    auto* client = clientOrNull();
    if (client && client->userId() == userId)
        return;
    identityChanges_.record(QString::fromStdString(userId), QDateTime::currentDateTime());
    emitOpenTimelines();
}

void MatrixRoomService::acknowledgeIdentityChange(const QString& userId)
{
    auto* client = clientOrNull();
    auto* encryption = client ? client->encryption() : nullptr;
    if (!encryption)
        return;
    // The encryption layer is told in either case, but the timelines are emitted only when the
    // local record reports that this acknowledgement changed something.
    encryption->acknowledgeIdentityChange(userId.toStdString());
    if (identityChanges_.acknowledge(userId))
        emitOpenTimelines();
}

void MatrixRoomService::emitOpenTimelines()
{
    for (const QString& roomId : timelines_.open.keys())
        emitTimeline(roomId);
}

} // namespace tessaly::core
