/*
 * Gathers what a copy needs from a message and starts the clipboard coroutine without waiting for
 * it.
 */
#include "features/chat/threads/message_clipboard.h"

#include "core/rooms/matrix_room_service.h"

namespace tessaly::features::chat {

void copyMessageOfRoom(core::ToastTarget target, const core::TimelineMessage& message, const QString& roomId)
{
    core::CopiedMessage copied{message.eventId, message.type == core::MessageType::image, message.body,
                               message.filename};
    core::MessageImageSources images;
    // Captured by value, since the download may run after this function has returned.
    if (core::MatrixRoomService* rooms = core::MatrixRoomService::existing())
        images.roomService = [rooms, roomId, eventId = message.eventId]() {
            return rooms->downloadAttachmentBytes(roomId, eventId);
        };
    // The lambda captures nothing: it is gone after this statement, while its by-value parameters
    // live on in the coroutine.
    [](core::ToastTarget target, core::CopiedMessage copied, core::MessageImageSources images) -> QCoro::Task<void> {
        co_await core::MediaFileActions::copyMessageToClipboard(std::move(target), std::move(copied), std::move(images));
    }(std::move(target), std::move(copied), std::move(images));
}

} // namespace tessaly::features::chat
