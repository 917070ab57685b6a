/*
 * Toggles a message's pin through the existing room service and turns the outcome, failures
 * included, into one answer with a sentence for the user.
 */
#include "features/chat/message_actions/message_pin.h"

#include "core/rooms/matrix_room_service.h"
#include "core/services/app_log_service.h"

#include <optional>

namespace tessaly::features::chat {

QCoro::Task<MessagePinAnswer> toggleMessagePin(QString roomId, QString eventId)
{
    // Stays empty when there is no client, the room is not joined or the toggle throws. A false is
    // a success too: the message was unpinned, so done is true.
    std::optional<bool> pinned;
    try {
        core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
        const auto room = rooms && rooms->clientOrNull() ? rooms->getRoomById(roomId) : std::nullopt;
        if (room && room->membership() == "join")
            pinned = co_await rooms->togglePinMessage(roomId, eventId);
    } catch (const std::exception& error) {
        core::AppLogService::debug(QStringLiteral("pin failed: ") + QString::fromUtf8(error.what()),
                                   QStringLiteral("PIN"));
    }
    if (!pinned)
        co_return MessagePinAnswer{false, QStringLiteral("Không thể ghim tin nhắn. Vui lòng thử lại.")};
    co_return MessagePinAnswer{true, *pinned ? QStringLiteral("📌 Đã ghim tin nhắn") : QStringLiteral("📌 Đã bỏ ghim tin nhắn")};
}

} // namespace tessaly::features::chat
