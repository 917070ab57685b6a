#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <optional>

namespace tessaly::features::chat {

// The clear bytes of chat media, named by event id: first a bounded
// process-wide cache shared by every bubble of every room and account, then
// the signed-in user's media cache in memory, then the room service (which
// downloads through the homeserver and decrypts). Nothing here holds bytes
// for a bubble that is gone; the caches alone bound what stays.
class ChatImageBytes {
public:
    // The current user id, "|" and the event id: two accounts never share.
    static QString staticKey(const QString& eventId);
    // Empty keys and empty bytes are not kept.
    static void saveToStaticCache(const QString& key, const QByteArray& bytes);
    // From memory only, at once: the cache above, then the user's media cache.
    static std::optional<QByteArray> cached(const QString& eventId);
    // Memory, else through the room service when it exists; none when nothing
    // came (every failure reads as none).
    static QCoro::Task<std::optional<QByteArray>> load(QString roomId, QString eventId);
    static void clearStaticCacheForTesting();
};

} // namespace tessaly::features::chat
