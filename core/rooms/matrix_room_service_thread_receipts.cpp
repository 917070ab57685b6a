/*
 * Sends read receipts for a thread while the read surface is active, with threadReceiptGate_
 * holding back those it doesn't want sent. The gate is marked only after a send reports success,
 * so one that failed or was cut short isn't recorded as sent.
 */
#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/services/read_receipt_privacy.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::core {

QCoro::Task<void> MatrixRoomService::sendThreadReadReceipt(QString eventId, QString roomId, QString threadRootId)
{
    if (!isReadSurfaceActive() || !threadReceiptGate_.shouldSend(roomId, threadRootId, eventId))
        co_return;
    platform::matrix::MatrixClient* const client = &this->client();
    const int generation = session_.sessionGeneration();
    const std::optional<QString> activeRoom = activeRoomId_;
    // Compares the present state with the one at the start: it turns false once the read surface
    // closes or the client, session or active room changes. It is passed on so that the send can
    // test it too.
    const std::function<bool()> current = [this, client, generation, activeRoom] {
        return isReadSurfaceActive() && clientOrNull() == client && session_.sessionGeneration() == generation
            && activeRoomId_ == activeRoom;
    };
    try {
        std::optional<QString> userId;
        if (client->userId())
            userId = QString::fromStdString(*client->userId());
        const bool sendPublic = ReadReceiptPrivacy::resolveSendPublic(userId);
        if (!current())
            co_return;
        const std::string event = eventId.toStdString();
        const std::string thread = threadRootId.toStdString();
        const bool sent = co_await sendThreadScopedReceipts(roomId, event, thread, sendPublic, current);
        if (sent)
            threadReceiptGate_.markSent(roomId, threadRootId, eventId);
    } catch (const std::exception& error) {
        // The error ends here in a log line, so callers see a finished task either way.
        QString line = QStringLiteral("⚠️ Gửi receipt luồng ");
        line += threadRootId;
        line += QStringLiteral(" thất bại: ");
        line += QString::fromUtf8(error.what());
        debugConsole(line);
    }
}

void MatrixRoomService::resetThreadReceiptGate()
{
    threadReceiptGate_.reset();
}

} // namespace tessaly::core
