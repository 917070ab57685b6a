#include "core/media/media_upload_mode_store.h"

#include "platform/storage/preferences_store.h"

namespace tessaly::core {

MediaUploadModeStore& MediaUploadModeStore::instance()
{
    static MediaUploadModeStore store;
    return store;
}

QString MediaUploadModeStore::storageKeyForUser(const QString& userId)
{
    // Encoded: a user id may hold the store's group separator.
    const QByteArray encoded = userId.trimmed().toUtf8().toBase64(QByteArray::Base64UrlEncoding);
    return QStringLiteral("veska_media_upload_mode_") + QString::fromLatin1(encoded);
}

QCoro::Task<MediaUploadMode> MediaUploadModeStore::loadForUser(QString userId) const
{
    if (userId.trimmed().isEmpty())
        co_return MediaUploadMode::autoOptimize;
    const platform::PreferencesStore& prefs = platform::PreferencesStore::instance();
    if (!prefs.wasRead())
        co_return MediaUploadMode::autoOptimize;
    co_return mediaUploadModeFromStorageValue(prefs.getString(storageKeyForUser(userId)));
}

QCoro::Task<void> MediaUploadModeStore::saveForUser(QString userId, MediaUploadMode mode) const
{
    if (userId.trimmed().isEmpty())
        co_return;
    platform::PreferencesStore& prefs = platform::PreferencesStore::instance();
    // Writing over a file that could not be read would lose what it holds.
    if (!prefs.wasRead())
        co_return;
    prefs.setString(storageKeyForUser(userId), nameOf(mode));
    prefs.sync();
}

} // namespace tessaly::core
