/*
 * Hands the receipts of a sync to the read evidence room by room, with one try block per room.
 */
#include "core/rooms/receipts/sync_receipts.h"

#include "core/utils/debug_console.h"
#include "platform/matrix/sync_changes.h"

namespace tessaly::core {

QSet<QString> recordSyncReceipts(MessageReadEvidence& evidence, const platform::matrix::SyncChanges& changes)
{
    QSet<QString> recorded;
    for (const platform::matrix::RoomChanges& room : changes.rooms) {
        if (room.membership != "join" || room.receipts.empty())
            continue;
        const QString roomId = QString::fromStdString(room.roomId);
        try {
            for (const nlohmann::ordered_json& content : room.receipts)
                evidence.record(roomId, content);
            // Reached only after the last content: if the second of three throws, the third is not
            // tried and the room is left out of the result.
            recorded.insert(roomId);
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("Error recording incoming receipts: ") + QString::fromUtf8(error.what()));
        }
    }
    return recorded;
}

} // namespace tessaly::core
