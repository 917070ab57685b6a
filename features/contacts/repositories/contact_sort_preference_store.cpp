/*
 * Keeps the chosen sort mode of each contacts tab in the preferences file, as a mode name under a
 * key made from the tab. The store checks modes on the way in and out; the storage below it
 * handles plain strings.
 */
#include "features/contacts/repositories/contact_sort_preference_store.h"

#include "platform/storage/preferences_store.h"

#include <stdexcept>

namespace tessaly::features::contacts {

QCoro::Task<std::optional<QString>> PreferencesContactSortStorage::read(QString key)
{
    auto& preferences = platform::PreferencesStore::instance();
    // Reloads the file, so that a value another instance wrote is seen.
    if (!preferences.sync() || !preferences.wasRead())
        throw std::runtime_error("the preferences cannot be read");
    co_return preferences.getString(key);
}

QCoro::Task<void> PreferencesContactSortStorage::write(QString key, QString value)
{
    auto& preferences = platform::PreferencesStore::instance();
    preferences.setString(key, value);
    // Syncing here means that a task that ends normally has had its value saved.
    if (!preferences.sync())
        throw std::runtime_error("the preferences cannot be written");
    co_return;
}

ContactSortPreferenceStore::ContactSortPreferenceStore(std::shared_ptr<ContactSortStorage> storage)
    : storage_(std::move(storage))
{
}

// The tab name is part of the stored key, so renaming a tab loses its saved choice.
QString ContactSortPreferenceStore::keyFor(ContactsTab tab)
{
    return QStringLiteral("contacts_sort_") + contactsTabName(tab);
}

QCoro::Task<ContactSortMode> ContactSortPreferenceStore::read(ContactsTab tab)
{
    const std::optional<QString> stored = co_await storage_->read(keyFor(tab));
    const std::optional<ContactSortMode> mode = stored ? sortModeFromName(*stored) : std::nullopt;
    co_return mode && offersSortMode(tab, *mode) ? *mode : defaultSortMode(tab);
}

QCoro::Task<void> ContactSortPreferenceStore::write(ContactsTab tab, ContactSortMode mode)
{
    // A mode the tab does not offer is dropped silently, leaving the earlier stored value as it
    // was.
    if (offersSortMode(tab, mode))
        co_await storage_->write(keyFor(tab), sortModeName(mode));
}

} // namespace tessaly::features::contacts
