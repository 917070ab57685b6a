#pragma once

#include "core/rooms/media/cache/media_cache_files.h"
#include "core/rooms/media/cache/media_memory_cache.h"
#include "core/utils/async_mutex.h"
#include "core/stores/draft_storage.h"
#include "platform/crypto/media_upload_cipher.h"

#include <QCoroTask>
#include <QHash>
#include <QSet>
#include <functional>
#include <memory>

namespace tessaly::core {

class SharedCompletion;

// Downloaded and decrypted media of the signed-in user, keyed by the event id
// of the media message: in memory, and on disk sealed with a data key of the
// user's kept in the credential store, so that no decrypted media lies in a
// readable file. Cache trouble never raises; it reads as a miss.
class LocalMediaCacheService {
public:
    using Loader = std::function<QCoro::Task<std::optional<QByteArray>>()>;

    // Created on first use over the system's folders, looked up at each use,
    // and its credential store.
    static LocalMediaCacheService& instance();
    using RootsLookup = std::function<MediaCacheRoots()>;
    LocalMediaCacheService(RootsLookup roots, SecureDraftKeys keys);
    ~LocalMediaCacheService();

    // The current user's bytes in memory, for drawing at once.
    std::optional<QByteArray> getMemoryMedia(const QString& mediaKey) const;
    // Memory, else the disk file (then kept in memory too); none for a miss.
    QCoro::Task<std::optional<QByteArray>> getMediaBytes(QString mediaKey, std::optional<QString> userId = {});
    // Bytes fetched since `clearGeneration` (taken before the fetch) are dropped
    // when a reset or clear came in between.
    QCoro::Task<void> saveMediaBytes(QString mediaKey, QByteArray bytes, std::optional<QString> userId = {},
                                     std::optional<quint64> clearGeneration = {});
    // Moves on with every reset and clear.
    quint64 clearGeneration() const { return generation_; }
    // Cached bytes, or the result of the load of the same key already running,
    // or the loader's own result, which is saved when not empty. The loader's
    // failure reaches every caller waiting for it.
    QCoro::Task<std::optional<QByteArray>> loadWithDeduplication(QString mediaKey, Loader loader);

    // A new account: memory only, the disk stays.
    void resetMemoryCache();
    // One user's memory, folders and data key (the current user's when none).
    QCoro::Task<void> clearUserCache(std::optional<QString> userId = {});
    // Every user's memory and folders.
    void clearCache();
    QCoro::Task<MediaCacheStats> getCacheStats();

private:
    struct PendingLoad;

    QString prefixFor(const std::optional<QString>& userId) const;
    QCoro::Task<std::optional<platform::crypto::MediaUploadCipher>> cipherFor(QString userPrefix, bool create);
    QCoro::Task<std::optional<QByteArray>> readDisk(QString mediaKey, QString userPrefix);
    void writeDisk(const QString& folder, const QString& mediaKey, const platform::crypto::MediaUploadCipher& cipher,
                   const QByteArray& bytes);
    void forget(const std::optional<QString>& scopePrefix);

    RootsLookup roots_;
    SecureDraftKeys keys_;
    AsyncMutex keyLock_;
    QHash<QString, platform::crypto::MediaUploadCipher> ciphers_;
    MediaMemoryCache memory_;
    QHash<QString, std::shared_ptr<PendingLoad>> loads_;
    QSet<QString> writes_;
    // Bumped by every reset and clear: work that began before saves nothing.
    quint64 generation_ = 0;
};

} // namespace tessaly::core
