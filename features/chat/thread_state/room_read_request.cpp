/*
 * Marks a room read and words the outcome for the user. markRoomReadOnServer() fits the mark
 * parameter of askRoomRead(), which awaits it and gives the same failed answer for a false result
 * and for a std::exception.
 */
#include "features/chat/thread_state/room_read_request.h"

#include "core/rooms/matrix_room_service.h"
#include "core/services/app_log_service.h"
#include "features/chat/thread_state/thread_read_marking.h"

namespace tessaly::features::chat {

QCoro::Task<bool> markRoomReadOnServer(QString roomId)
{
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    // The threads are opened only after this succeeds, so a failed marking leaves them as they
    // were.
    if (!rooms || !co_await rooms->markAllEventsAsRead(roomId, true, true))
        co_return false;
    co_await markAllRoomThreadsOpenedDirect(roomId);
    co_return true;
}

// The function is taken by value, so what it captured stays alive in this frame while its own
// coroutine is suspended.
QCoro::Task<RoomReadAnswer> askRoomRead(std::function<QCoro::Task<bool>(QString)> mark, QString roomId,
                                        QString roomName)
{
    bool marked = false;
    try {
        marked = co_await mark(roomId);
    } catch (const std::exception& error) {
        core::AppLogService::warn(QStringLiteral("Mark read failed: ") + QString::fromUtf8(error.what()),
                                  QStringLiteral("READ"));
    }
    // A throw skips the assignment above, so the flag is still false here.
    if (!marked)
        co_return RoomReadAnswer{false, QStringLiteral("Không thể đánh dấu đã đọc. Vui lòng thử lại.")};
    co_return RoomReadAnswer{true, QStringLiteral("✓ Đã đánh dấu \"") + roomName + QStringLiteral("\" là đã đọc")};
}

} // namespace tessaly::features::chat
