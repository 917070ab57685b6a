/*
 * Turns a kind of profile text and a user id into one preferences key, and reads, writes or
 * removes the string kept there. Reader, writer and remover all build the key through
 * legacyProfileKey(), so what one stores the others find. Both changing calls sync the store
 * before returning.
 */
#include "features/profile/wall/legacy_profile_keys.h"

#include "platform/storage/preferences_store.h"

namespace tessaly::features::profile {

QString legacyProfileKey(LegacyProfileText text, const QString& userId)
{
    switch (text) {
    case LegacyProfileText::bio:
        return QStringLiteral("user_bio_") + userId;
    case LegacyProfileText::workStatus:
        return QStringLiteral("user_work_status_") + userId;
    // Leaves the switch for the return below it, which also gives the function a result after the
    // switch.
    case LegacyProfileText::cover:
        break;
    }
    return QStringLiteral("user_cover_") + userId;
}

std::optional<QString> readLegacyProfileText(LegacyProfileText text, const QString& userId)
{
    return platform::PreferencesStore::instance().getString(legacyProfileKey(text, userId));
}

void writeLegacyProfileText(LegacyProfileText text, const QString& userId, const QString& value)
{
    auto& preferences = platform::PreferencesStore::instance();
    preferences.setString(legacyProfileKey(text, userId), value);
    preferences.sync();
}

void removeLegacyProfileText(LegacyProfileText text, const QString& userId)
{
    auto& preferences = platform::PreferencesStore::instance();
    preferences.remove(legacyProfileKey(text, userId));
    preferences.sync();
}

} // namespace tessaly::features::profile
