#include "features/chat/media/chat_image_bytes.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/media/cache/local_media_cache_service.h"
#include "core/rooms/media/cache/media_memory_cache.h"

namespace tessaly::features::chat {
namespace {

// Insertion-ordered, first in first out, bounded in entries and bytes.
core::MediaMemoryCache& staticBytes()
{
    static core::MediaMemoryCache cache;
    return cache;
}

} // namespace

QString ChatImageBytes::staticKey(const QString& eventId)
{
    return core::MatrixService::instance().userId().value_or(QString()) + u'|' + eventId;
}

void ChatImageBytes::saveToStaticCache(const QString& key, const QByteArray& bytes)
{
    if (key.isEmpty() || bytes.isEmpty())
        return;
    staticBytes().put(key, bytes);
}

std::optional<QByteArray> ChatImageBytes::cached(const QString& eventId)
{
    if (eventId.isEmpty())
        return std::nullopt;
    const QString key = staticKey(eventId);
    if (std::optional<QByteArray> bytes = staticBytes().get(key); bytes && !bytes->isEmpty())
        return bytes;
    std::optional<QByteArray> bytes = core::LocalMediaCacheService::instance().getMemoryMedia(eventId);
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    saveToStaticCache(key, *bytes);
    return bytes;
}

QCoro::Task<std::optional<QByteArray>> ChatImageBytes::load(QString roomId, QString eventId)
{
    if (std::optional<QByteArray> bytes = cached(eventId))
        co_return bytes;
    // Never created here: without it nothing can be downloaded.
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    if (!rooms || eventId.isEmpty())
        co_return std::nullopt;
    // The key of the account that asked, even if another signs in meanwhile.
    const QString key = staticKey(eventId);
    // A named message: a temporary in an awaited call is destroyed twice by
    // this compiler's coroutines.
    core::TimelineMessage message;
    message.eventId = eventId;
    std::optional<QByteArray> bytes;
    try {
        bytes = co_await rooms->getMediaBytes(roomId, message);
    } catch (const std::exception&) {
        bytes.reset();
    }
    if (!bytes || bytes->isEmpty())
        co_return std::nullopt;
    saveToStaticCache(key, *bytes);
    co_return bytes;
}

void ChatImageBytes::clearStaticCacheForTesting()
{
    staticBytes().clear();
}

} // namespace tessaly::features::chat
