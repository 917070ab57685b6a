#pragma once

#include "core/stores/draft_storage.h"
#include "platform/crypto/media_upload_cipher.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace tessaly::core {

// The feed's device entries; each key is the base, "_" and the user prefix. The sealed posts, comments
// and stories are files named by their key beside the preferences file (each write of the preferences
// rewrites the whole file, and these run to megabytes); the rest are preferences.
namespace feed_cache_key {
inline const QString posts = QStringLiteral("orvex_social_posts_cache_v5");
inline const QString comments = QStringLiteral("orvex_social_comments_cache_v4");
inline const QString stories = QStringLiteral("orvex_social_stories_cache_v4");
inline const QString readNotifications = QStringLiteral("orvex_social_read_notifs_v1");
inline const QString lastSeenFeed = QStringLiteral("orvex_social_last_seen_feed_v1");
inline const QString optInBanner = QStringLiteral("orvex_social_opt_in_banner_v1");
inline const QString publicFeedJoined = QStringLiteral("orvex_social_public_feed_joined_v1");
} // namespace feed_cache_key

// The device entries of the feed. The posts, comments and stories hold what encrypted rooms said, so
// their JSON is sealed with the account's data key from the credential store.
class FeedDeviceCache {
public:
    // Over the process's preferences and credential store, looked up at each call.
    FeedDeviceCache() = default;
    explicit FeedDeviceCache(SecureDraftKeys keys) : keys_(keys) {}

    // Where the sealed entry of that key is kept.
    static QString sealedFilePath(const QString& key);
    // The account's data key; none when none is stored. The credential store is asked once per account.
    QCoro::Task<std::optional<platform::crypto::MediaUploadCipher>> dataKey(QString userPrefix) const
    {
        return cipherFor(std::move(userPrefix), false);
    }
    // The keys read or made so far are asked of the credential store again, by every copy.
    void forgetKeys() const { ciphers_->clear(); }
    // The account's data key when it was read or made so far.
    std::optional<platform::crypto::MediaUploadCipher> knownKey(const QString& userPrefix) const;
    // How a worker thread finds the account's data key in the credential store, holding nothing of
    // this copy; its none says only that dataKey must ask. Empty when the store has no such lookup.
    std::function<std::optional<platform::crypto::MediaUploadCipher>()> keyFinder(const QString& userPrefix) const;
    // A key found so, kept for the account's later asks.
    void rememberKey(const QString& userPrefix, const platform::crypto::MediaUploadCipher& cipher) const
    {
        ciphers_->insert(userPrefix, cipher);
    }
    // The opened text of a sealed entry's file; none when it is missing or does not open. Touches
    // nothing else, so a worker thread may call it.
    static std::optional<QString> openSealedFile(const QString& path, const platform::crypto::MediaUploadCipher& cipher);
    // The account's data key for a write, created on first use; none when it could not be stored.
    QCoro::Task<std::optional<platform::crypto::MediaUploadCipher>> writingKey(QString userPrefix) const
    {
        return cipherFor(std::move(userPrefix), true);
    }
    // Seals the text into the file; false when it was not written, or when stillWanted, asked just
    // before the file replaces the old one, says no. Touches nothing else, so a worker thread may call it.
    static bool sealToFile(const QString& path, const platform::crypto::MediaUploadCipher& cipher,
                           const QByteArray& plaintext, const std::function<bool()>& stillWanted = {});
    // Creates the account's data key on first use. Raises when the key or the entry was not stored.
    QCoro::Task<void> writeSealed(QString key, QString userPrefix, QString text) const;

    static std::optional<bool> readBool(const QString& key);
    static std::optional<qint64> readInt(const QString& key);
    static QStringList readList(const QString& key);
    // Each tells whether the preferences file took the change.
    static bool writeBool(const QString& key, bool value);
    static bool writeInt(const QString& key, qint64 value);
    static bool writeList(const QString& key, const QStringList& values);
    // The unscoped entries of older versions.
    static void purgeUnscopedLegacyEntries();

    // Where the data key of that prefix is kept in the credential store.
    static QString dataKeyName(const QString& userPrefix);

private:
    QCoro::Task<std::optional<platform::crypto::MediaUploadCipher>> cipherFor(QString userPrefix, bool create) const;

    SecureDraftKeys keys_;
    // The keys read or made so far, by user prefix: the credential store is asked once per account.
    // Shared by the copies, which the writes that outlive their holder use.
    std::shared_ptr<QHash<QString, platform::crypto::MediaUploadCipher>> ciphers_ =
        std::make_shared<QHash<QString, platform::crypto::MediaUploadCipher>>();
};

} // namespace tessaly::core
