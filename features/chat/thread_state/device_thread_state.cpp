/*
 * Passes questions about a thread's state on to the objects that hold the answers and keeps no
 * state itself. The cached opened times and the lookup claims go to ThreadOpenedMemory, while
 * getOpenedAt() asks ThreadReadMarkerStore. Its answer is not put into the memory here; a caller
 * that wants it cached has to call putOpenedAt(). Receipts and account labels come by way of the
 * Matrix room service, which may not exist yet.
 */
#include "features/chat/thread_state/device_thread_state.h"

#include "core/rooms/matrix_room_service.h"
#include "features/chat/thread_state/thread_opened_memory.h"
#include "features/chat/thread_state/thread_read_marker_store.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"

namespace tessaly::features::chat {

namespace {

std::optional<platform::matrix::Room> roomOf(const QString& roomId)
{
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    return rooms ? rooms->getRoomById(roomId) : std::nullopt;
}

} // namespace

// Created at the first call, which C++ makes safe across threads, and kept until the program ends.
DeviceThreadState& DeviceThreadState::instance()
{
    static DeviceThreadState state;
    return state;
}

std::optional<QDateTime> DeviceThreadState::cachedOpenedAt(const QString& userId, const QString& rootId) const
{
    return ThreadOpenedMemory::instance().openedAt(userId, rootId);
}

void DeviceThreadState::putOpenedAt(const QString& userId, const QString& rootId, const QDateTime& openedAt)
{
    ThreadOpenedMemory::instance().remember(userId, rootId, openedAt);
}

bool DeviceThreadState::markQueried(const QString& userId, const QString& rootId)
{
    return ThreadOpenedMemory::instance().claimLookup(userId, rootId);
}

// Takes the root before the user, unlike the methods above; both are QString, so swapped arguments
// would still compile. Nothing is awaited, so the store is read during the call itself.
QCoro::Task<std::optional<QDateTime>> DeviceThreadState::getOpenedAt(QString rootId, QString userId)
{
    co_return ThreadReadMarkerStore::instance().getOpenedAt(rootId, userId);
}

std::optional<ThreadReadReceipt> DeviceThreadState::ownThreadReceipt(const QString& roomId, const QString& rootId,
                                                                     const QString& userId) const
{
    // The client library keeps the private receipts of its own user only.
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    platform::matrix::MatrixClient* client = rooms ? rooms->clientOrNull() : nullptr;
    // A client without a user id compares as an empty string and so matches no real user.
    if (!client || client->userId().value_or(std::string()) != userId.toStdString())
        return std::nullopt;
    const std::optional<platform::matrix::LatestReceipt> receipt =
        client->database().latestReceiptOf(roomId.toStdString(), rootId.toStdString(), userId.toStdString());
    if (!receipt)
        return std::nullopt;
    // The receipt's time is in milliseconds since the epoch, so 1000 means one second after it.
    return ThreadReadReceipt{QString::fromStdString(receipt->eventId), QDateTime::fromMSecsSinceEpoch(receipt->ts)};
}

// The service is asked even when the room isn't found; it then gets an empty optional.
std::optional<QString> DeviceThreadState::senderAccountStatusLabel(const QString& roomId, const QString& userId) const
{
    return core::MatrixRoomService::senderAccountStatusLabel(roomOf(roomId), userId);
}

} // namespace tessaly::features::chat
