/*
 * Stores media bytes per user in memory and in encrypted files, and joins simultaneous loads of
 * the same item. loadWithDeduplication asks getMediaBytes, which tries memory and then disk; on a
 * miss it runs the loader and passes the bytes to saveMediaBytes. Entries in memory_, loads_ and
 * writes_ share one key form made of user prefix and media key. Clearing raises generation_; reads
 * and saves note that number before they wait and compare it afterwards, so that late results do
 * not refill a cleared cache.
 */
#include "core/rooms/media/cache/local_media_cache_service.h"

#include "core/matrix/media_cache_user.h"
#include "core/stores/data_key.h"
#include "core/utils/error_type_name.h"
#include "core/utils/copy_of.h"
#include "core/utils/debug_console.h"
#include "core/utils/shared_completion.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QTimer>

namespace tessaly::core {

using platform::crypto::MediaUploadCipher;
using platform::crypto::MediaUploadSealed;

namespace {

QString keyNameOf(const QString& userPrefix)
{
    // Files can be opened only with the key stored under this name, so changing it turns the
    // existing files into misses.
    return QStringLiteral("veska_media_cache_key_v1_") + userPrefix;
}

QString scopedKey(const QString& userPrefix, const QString& mediaKey)
{
    // The colon ends the prefix: clearing "ab:" leaves the entries of a user with the prefix "abc"
    // alone.
    return userPrefix + QLatin1Char(':') + mediaKey;
}

// The file is the IV followed by the ciphertext and its tag.
QByteArray sealedFile(const MediaUploadSealed& sealed)
{
    return sealed.iv + sealed.ciphertext;
}

MediaUploadSealed parsedFile(const QByteArray& file)
{
    // A file shorter than the IV gives a short IV and an empty ciphertext instead of slicing past
    // the end.
    return {file.first(qMin(file.size(), MediaUploadCipher::kIvLength)),
            file.sliced(qMin(file.size(), MediaUploadCipher::kIvLength))};
}

} // namespace

// One loader run that every caller of its key waits for.
struct LocalMediaCacheService::PendingLoad {
    std::shared_ptr<SharedCompletion> done = std::make_shared<SharedCompletion>();
    // Set before done completes; waiting callers read it only after that.
    std::optional<QByteArray> bytes;
};

LocalMediaCacheService& LocalMediaCacheService::instance()
{
    // Never freed: loads may still finish while the process ends.
    static auto* service = new LocalMediaCacheService(&MediaCacheRoots::system, SecureDraftKeys());
    return *service;
}

LocalMediaCacheService::LocalMediaCacheService(RootsLookup roots, SecureDraftKeys keys)
    : roots_(std::move(roots)), keys_(keys)
{
}

LocalMediaCacheService::~LocalMediaCacheService() = default;

QString LocalMediaCacheService::prefixFor(const std::optional<QString>& userId) const
{
    // Without a user id, the resolver's current user counts.
    return mediaCacheUserPrefix(userId ? userId : mediaCacheUserIdResolver().current());
}

std::optional<QByteArray> LocalMediaCacheService::getMemoryMedia(const QString& mediaKey) const
{
    if (mediaKey.isEmpty())
        return std::nullopt;
    return memory_.get(scopedKey(prefixFor(std::nullopt), mediaKey));
}

QCoro::Task<std::optional<MediaUploadCipher>> LocalMediaCacheService::cipherFor(QString userPrefix, bool create)
{
    if (const auto cached = ciphers_.constFind(userPrefix); cached != ciphers_.cend())
        co_return *cached;
    // One key per user, even when the first saves overlap.
    const AsyncMutex::Lock lock = co_await keyLock_.lock();
    // Asked again under the lock, as another caller may have made the key during the wait.
    if (const auto cached = ciphers_.constFind(userPrefix); cached != ciphers_.cend())
        co_return *cached;
    // Reads pass false: a new key could not open an existing file. A missing key is not
    // remembered, so a later save can still create one.
    const KeyCreation creation = create ? KeyCreation::create : KeyCreation::none;
    std::optional<MediaUploadCipher> cipher = co_await dataKeyCipher(keys_, keyNameOf(userPrefix), creation);
    if (cipher)
        ciphers_.insert(userPrefix, *cipher);
    co_return cipher;
}

QCoro::Task<std::optional<QByteArray>> LocalMediaCacheService::getMediaBytes(QString mediaKey,
                                                                            std::optional<QString> userId)
{
    if (mediaKey.isEmpty())
        co_return std::nullopt;
    const QString prefix = prefixFor(userId);
    if (auto hit = memory_.get(scopedKey(prefix, mediaKey)))
        co_return hit;
    co_return co_await readDisk(mediaKey, prefix);
}

QCoro::Task<std::optional<QByteArray>> LocalMediaCacheService::readDisk(QString mediaKey, QString userPrefix)
{
    const quint64 generation = generation_;
    try {
        const std::optional<QString> folder = mediaCacheUserFolder(roots_(), userPrefix);
        if (!folder)
            co_return std::nullopt;
        QFile file(*folder + QLatin1Char('/') + mediaCacheFileName(mediaKey));
        // Checked before the key is fetched, so a plain miss costs no access to the key store.
        if (!file.exists())
            co_return std::nullopt;
        const std::optional<MediaUploadCipher> cipher = co_await cipherFor(userPrefix, false);
        // Cleared meanwhile: the file is gone or about to be.
        if (!cipher || generation != generation_ || !file.open(QIODevice::ReadOnly))
            co_return std::nullopt;
        // A damaged file or one sealed under another key reads as a miss.
        std::optional<QByteArray> bytes = cipher->open(parsedFile(file.readAll()));
        if (!bytes || bytes->isEmpty())
            co_return std::nullopt;
        // Reads count as use for the prune; a refused time change is ignored.
        file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
        memory_.put(scopedKey(userPrefix, mediaKey), *bytes);
        co_return bytes;
    } catch (...) {
        debugConsole(QStringLiteral("⚠️ Error reading disk media cache: ") + errorText(std::current_exception()));
    }
    co_return std::nullopt;
}

QCoro::Task<void> LocalMediaCacheService::saveMediaBytes(QString mediaKey, QByteArray bytes,
                                                         std::optional<QString> userId,
                                                         std::optional<quint64> clearGeneration)
{
    // A load begun at generation 4 passes 4; if a clear has raised the number to 5 meanwhile, its
    // bytes are dropped.
    if (mediaKey.isEmpty() || bytes.isEmpty() || (clearGeneration && *clearGeneration != generation_))
        co_return;
    const QString prefix = prefixFor(userId);
    const QString scoped = scopedKey(prefix, mediaKey);
    // Memory is filled before the first wait, so the bytes can be read at once, and also when the
    // disk write fails.
    memory_.put(scoped, bytes);
    // One write per key at a time; a save arriving during it only refreshes memory.
    if (writes_.contains(scoped))
        co_return;
    writes_.insert(scoped);
    const quint64 generation = generation_;
    try {
        const std::optional<MediaUploadCipher> cipher = co_await cipherFor(prefix, true);
        // A clear may have run during the wait for the key, and then no file may appear.
        const std::optional<QString> folder =
            generation == generation_ ? mediaCacheUserFolder(roots_(), prefix) : std::nullopt;
        if (cipher && folder) {
            writeDisk(*folder, mediaKey, *cipher, bytes);
            QTimer::singleShot(0, [folder = *folder] { pruneMediaCacheFolder(folder); });
        }
    } catch (...) {
        debugConsole(QStringLiteral("⚠️ saveMediaBytes error: ") + errorText(std::current_exception()));
    }
    // A clear in between already emptied the set; a newer write may be in it.
    if (generation == generation_)
        writes_.remove(scoped);
}

void LocalMediaCacheService::writeDisk(const QString& folder, const QString& mediaKey, const MediaUploadCipher& cipher,
                                       const QByteArray& bytes)
{
    // QSaveFile replaces the old file only on commit, so a failed write leaves no half file under
    // the final name.
    QSaveFile file(folder + QLatin1Char('/') + mediaCacheFileName(mediaKey));
    if (!file.open(QIODevice::WriteOnly) || file.write(sealedFile(cipher.seal(bytes))) < 0 || !file.commit())
        debugConsole(QStringLiteral("⚠️ Error saving disk media cache: ") + file.errorString());
}

QCoro::Task<std::optional<QByteArray>> LocalMediaCacheService::loadWithDeduplication(QString mediaKey, Loader loader)
{
    if (mediaKey.isEmpty())
        co_return std::nullopt;
    // The user is fixed here, so the bytes are stored under the account that asked, even if
    // another one signs in during the load.
    const std::optional<QString> user = mediaCacheUserIdResolver().current();
    const QString scoped = scopedKey(mediaCacheUserPrefix(user), mediaKey);
    std::optional<QByteArray> cached = co_await getMediaBytes(mediaKey, user);
    if (cached && !cached->isEmpty())
        co_return cached;
    // Nothing waits between this lookup and the insert below, so two callers cannot both start a
    // loader for one key.
    if (const std::shared_ptr<PendingLoad> running = loads_.value(scoped)) {
        co_await SharedCompletion::wait(running->done);
        co_return copyOf(running->bytes);
    }
    auto load = std::make_shared<PendingLoad>();
    loads_.insert(scoped, load);
    const quint64 generation = generation_;
    std::exception_ptr failure;
    try {
        load->bytes = co_await loader();
    } catch (...) {
        failure = std::current_exception();
    }
    // A clear in between forgot this load; never drop a newer one.
    if (loads_.value(scoped) == load)
        loads_.remove(scoped);
    if (!failure && load->bytes && !load->bytes->isEmpty())
        co_await saveMediaBytes(mediaKey, *load->bytes, user, generation);
    // Waiting callers are released after the save, and the loader's failure is handed on if there
    // was one. A failed load stores nothing, so the next call runs its loader again.
    load->done->complete(failure);
    if (failure)
        std::rethrow_exception(failure);
    co_return copyOf(load->bytes);
}

void LocalMediaCacheService::forget(const std::optional<QString>& scopePrefix)
{
    ++generation_;
    if (!scopePrefix) {
        memory_.clear();
        // Running loaders go on and still serve the callers already waiting, but a new caller
        // starts its own load.
        loads_.clear();
        writes_.clear();
        return;
    }
    memory_.removeWithPrefix(*scopePrefix);
    loads_.removeIf([&](const QHash<QString, std::shared_ptr<PendingLoad>>::iterator& entry) {
        return entry.key().startsWith(*scopePrefix);
    });
    writes_.removeIf([&](const QString& key) { return key.startsWith(*scopePrefix); });
}

void LocalMediaCacheService::resetMemoryCache()
{
    // Files and keys stay, so the next read can come from disk.
    forget(std::nullopt);
    debugConsole(QStringLiteral("🧹 [LocalMediaCacheService] Memory cache and in-flight downloads reset"));
}

QCoro::Task<void> LocalMediaCacheService::clearUserCache(std::optional<QString> userId)
{
    const QString prefix = prefixFor(userId);
    forget(prefix + QLatin1Char(':'));
    removeMediaCacheFolders(roots_(), prefix);
    // After a key creation under way, so that no key outlives the clear.
    const AsyncMutex::Lock lock = co_await keyLock_.lock();
    ciphers_.remove(prefix);
    try {
        co_await keys_.remove(keyNameOf(prefix));
    } catch (...) {
        debugConsole(QStringLiteral("⚠️ Error removing the media cache key: ") + errorText(std::current_exception()));
    }
}

void LocalMediaCacheService::clearCache()
{
    // Takes no single user as its scope. The keys are kept, unlike in clearUserCache, so later
    // saves seal with the same ones.
    forget(std::nullopt);
    removeMediaCacheFolders(roots_(), std::nullopt);
}

QCoro::Task<MediaCacheStats> LocalMediaCacheService::getCacheStats()
{
    const std::optional<QString> folder = mediaCacheUserFolder(roots_(), prefixFor(std::nullopt));
    // Measures the current user's files, not memory; without a folder the result is a default
    // MediaCacheStats.
    co_return folder ? measureMediaCacheFolder(*folder) : MediaCacheStats{};
}

} // namespace tessaly::core
