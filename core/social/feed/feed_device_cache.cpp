/*
 * Keeps the feed's state for each account on the device: posts, comments and stories as sealed
 * files, small flags, a timestamp and id lists as preferences. Sealing and opening need a cipher
 * first, which cipherFor takes from the shared ciphers_ hash or else asks of the credential store.
 * A write then passes through seal and encodeStoredBlob into a file, and openSealedFile goes the
 * same way back. Reading a sealed file that is missing or damaged gives none, while writeSealed
 * raises on failure.
 */
#include "core/social/feed/feed_device_cache.h"

#include "core/utils/base64_text.h"
#include "core/stores/data_key.h"
#include "core/stores/stored_blob.h"
#include "platform/storage/preferences_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <stdexcept>

namespace tessaly::core {

using platform::PreferencesStore;
using platform::crypto::MediaUploadCipher;
using platform::crypto::MediaUploadSealed;

QString FeedDeviceCache::dataKeyName(const QString& userPrefix)
{
    // Changing this text would miss the keys already stored, and the files sealed with them would
    // no longer open.
    return QStringLiteral("veska_social_feed_cache_key_v1_") + userPrefix;
}

QCoro::Task<std::optional<MediaUploadCipher>> FeedDeviceCache::cipherFor(QString userPrefix, bool create) const
{
    // The coroutine's own hold on the hash: this object may be gone when the wait ends, so nothing
    // after it may touch a member.
    const auto ciphers = ciphers_;
    if (std::optional<MediaUploadCipher> known = knownKey(userPrefix))
        co_return known;
    std::optional<MediaUploadCipher> cipher =
        co_await dataKeyCipher(keys_, dataKeyName(userPrefix), create ? KeyCreation::createVerified : KeyCreation::none);
    // A none is not remembered, so a dataKey call that found nothing does not stop a later
    // writingKey from creating the key.
    if (cipher)
        ciphers->insert(userPrefix, *cipher);
    co_return cipher;
}

std::optional<MediaUploadCipher> FeedDeviceCache::knownKey(const QString& userPrefix) const
{
    // The hash is shared by all copies and has no lock, so worker threads go through keyFinder
    // instead.
    const auto cached = ciphers_->constFind(userPrefix);
    return cached == ciphers_->cend() ? std::nullopt : std::optional<MediaUploadCipher>(*cached);
}

std::function<std::optional<MediaUploadCipher>()> FeedDeviceCache::keyFinder(const QString& userPrefix) const
{
    auto find = keys_.anyThreadFinder();
    if (!find)
        return {};
    // Captures the finder and the name by value and not this, so it may outlive the cache object.
    return [find = std::move(find), name = dataKeyName(userPrefix)]() -> std::optional<MediaUploadCipher> {
        const std::optional<QString> text = find(name);
        if (!text)
            return std::nullopt;
        try {
            return MediaUploadCipher::fromKeyBytes(decodeBase64(*text));
        } catch (const std::exception&) {
            // dataKey raises it where it can be told.
            return std::nullopt;
        }
    };
}

QString FeedDeviceCache::sealedFilePath(const QString& key)
{
    // Keys are the fixed bases and a prefix of letters, digits and underscores only.
    return QDir(PreferencesStore::instance().folder()).filePath(QStringLiteral("social_feed_cache/") + key);
}

std::optional<QString> FeedDeviceCache::openSealedFile(const QString& path, const MediaUploadCipher& cipher)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString blob = QString::fromUtf8(file.readAll());
    file.close();
    if (blob.isEmpty())
        return std::nullopt;
    std::optional<StoredBlobTexts> texts;
    try {
        // Text that is no blob may raise or give none; both end as a missing entry.
        texts = parseStoredBlob(blob);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!texts)
        return std::nullopt;
    std::optional<QByteArray> plaintext;
    try {
        plaintext = cipher.open(MediaUploadSealed{decodeBase64(texts->iv), decodeBase64(texts->cipher)});
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
    if (!plaintext)
        return std::nullopt;
    return QString::fromUtf8(*plaintext);
}

bool FeedDeviceCache::sealToFile(const QString& path, const MediaUploadCipher& cipher, const QByteArray& plaintext,
                                 const std::function<bool()>& stillWanted)
{
    QSaveFile file(path);
    // The folder must exist before open, because QSaveFile puts its temporary file beside the
    // target. Leaving early here keeps the old file as it was.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly)
        || file.write(encodeStoredBlob(cipher.seal(plaintext)).toUtf8()) < 0)
        return false;
    // Asked after the sealing and writing, which take the time, so that a write overtaken
    // meanwhile is still dropped.
    if (stillWanted && !stillWanted()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QCoro::Task<void> FeedDeviceCache::writeSealed(QString key, QString userPrefix, QString text) const
{
    const std::optional<MediaUploadCipher> cipher = co_await writingKey(userPrefix);
    if (!cipher)
        throw std::runtime_error("no data key for the feed cache");
    if (!sealToFile(sealedFilePath(key), *cipher, text.toUtf8()))
        throw std::runtime_error("the feed cache was not written");
}

std::optional<bool> FeedDeviceCache::readBool(const QString& key)
{
    // None is passed on so that the caller picks the default, as _initFeed does with false.
    return PreferencesStore::instance().getBool(key);
}

std::optional<qint64> FeedDeviceCache::readInt(const QString& key)
{
    return PreferencesStore::instance().getInt(key);
}

QStringList FeedDeviceCache::readList(const QString& key)
{
    QStringList values;
    const std::optional<QString> text = PreferencesStore::instance().getString(key);
    if (!text)
        return values;
    // Malformed text parses to a null document, whose array is empty, so it reads as an empty
    // list.
    for (const QJsonValue& value : QJsonDocument::fromJson(text->toUtf8()).array()) {
        // Other elements are skipped: ["a",3,"b"] gives a and b.
        if (value.isString())
            values << value.toString();
    }
    return values;
}

bool FeedDeviceCache::writeBool(const QString& key, bool value)
{
    PreferencesStore& store = PreferencesStore::instance();
    store.setBool(key, value);
    return store.sync();
}

bool FeedDeviceCache::writeInt(const QString& key, qint64 value)
{
    PreferencesStore& store = PreferencesStore::instance();
    store.setInt(key, value);
    return store.sync();
}

bool FeedDeviceCache::writeList(const QString& key, const QStringList& values)
{
    PreferencesStore& store = PreferencesStore::instance();
    // Replaces the whole list, so callers trim it first: of 620 read ids, the last 500 are passed
    // here.
    store.setString(key, QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(values)).toJson(QJsonDocument::Compact)));
    return store.sync();
}

void FeedDeviceCache::purgeUnscopedLegacyEntries()
{
    PreferencesStore& store = PreferencesStore::instance();
    for (const char* key : {"orvex_social_posts_cache_v4", "orvex_social_comments_cache_v3", "orvex_social_stories_cache_v3",
                            "veska_social_posts_cache_v3", "veska_social_comments_cache_v2", "veska_social_stories_cache_v2",
                            "opt_in_banner_dismissed", "public_feed_joined"})
        store.remove(QString::fromLatin1(key));
    // One sync covers all the removals. Its result can be ignored because _initFeed purges again
    // at its next run.
    store.sync();
}

} // namespace tessaly::core
