#include "features/profile/wall/legacy_profile_keys.h"

#include "platform/storage/preferences_store.h"

namespace tessaly::features::profile {

QString legacyProfileKey(LegacyProfileField field, const QString& userId)
{
    switch (field) {
    case LegacyProfileField::bio:
        return QStringLiteral("user_bio_") + userId;
    case LegacyProfileField::workStatus:
        return QStringLiteral("user_work_status_") + userId;
    case LegacyProfileField::cover:
        break;
    }
    return QStringLiteral("user_cover_") + userId;
}

std::optional<QString> readLegacyProfileText(LegacyProfileField field, const QString& userId)
{
    return platform::PreferencesStore::instance().getString(legacyProfileKey(field, userId));
}

void writeLegacyProfileText(LegacyProfileField field, const QString& userId, const QString& text)
{
    platform::PreferencesStore& preferences = platform::PreferencesStore::instance();
    preferences.setString(legacyProfileKey(field, userId), text);
    preferences.sync();
}

void removeLegacyProfileText(LegacyProfileField field, const QString& userId)
{
    platform::PreferencesStore& preferences = platform::PreferencesStore::instance();
    preferences.remove(legacyProfileKey(field, userId));
    preferences.sync();
}

} // namespace tessaly::features::profile
