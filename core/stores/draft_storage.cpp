/*
 * Connects the stores to two backends: sealed blobs go to the preferences store, data keys to a
 * credential store. PreferenceDraftStorage follows each change with a sync and raises when that
 * fails. SecureDraftKeys forwards to the storage it was built over or, without one, to the
 * process-wide store, which a test can replace.
 */
#include "core/stores/draft_storage.h"

#include "core/stores/draft_owner.h"
#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/secure_storage_plugin.h"
#include "platform/storage/preferences_store.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace tessaly::core {
namespace {

plugins::SecureStoragePlugin*& credentialStoreForTesting()
{
    static plugins::SecureStoragePlugin* storage = nullptr;
    return storage;
}

plugins::SecureStoragePlugin& credentialStore()
{
    // Looked up on each call and ahead of the static below, so the keychain store is not built
    // while a replacement is set.
    if (plugins::SecureStoragePlugin* replaced = credentialStoreForTesting())
        return *replaced;
    // The service the host registers its credential store under.
    static const std::unique_ptr<plugins::SecureStoragePlugin> storage =
        plugins::createKeychainSecureStorage(QStringLiteral("Tessaly"));
    return *storage;
}

} // namespace

std::optional<QString> PreferenceDraftStorage::read(const QString& key) const
{
    auto& prefs = platform::PreferencesStore::instance();
    prefs.sync();
    return prefs.getString(key);
}

void PreferenceDraftStorage::write(const QString& key, const QString& value) const
{
    auto& prefs = platform::PreferencesStore::instance();
    prefs.setString(key, value);
    if (!prefs.sync())
        throw DraftUnavailable();
}

void PreferenceDraftStorage::remove(const QString& key) const
{
    auto& prefs = platform::PreferencesStore::instance();
    prefs.remove(key);
    if (!prefs.sync())
        throw DraftUnavailable();
}

plugins::SecureStoragePlugin& SecureDraftKeys::storage() const
{
    return storage_ ? *storage_ : credentialStore();
}

QCoro::Task<std::optional<QString>> SecureDraftKeys::read(QString key) const
{
    return storage().read(std::move(key));
}

QCoro::Task<std::optional<QString>> SecureDraftKeys::readOffUiThread(QString key) const
{
    if (const auto find = anyThreadFinder()) {
        // The lambda owns copies of find and key, so the pool thread does not lean on this
        // coroutine's frame.
        QFuture<std::optional<QString>> finding = QtConcurrent::run([find, key] { return find(key); });
        std::optional<QString> found = co_await finding;
        // A miss is not final. The ordinary read below decides, which matters because
        // dataKeyCipher may write a new key when the answer is nothing.
        if (found)
            co_return found;
    }
    co_return co_await read(std::move(key));
}

std::function<std::optional<QString>(const QString& key)> SecureDraftKeys::anyThreadFinder() const
{
    return storage().anyThreadFinder();
}

QCoro::Task<void> SecureDraftKeys::write(QString key, QString value) const
{
    return storage().write(std::move(key), std::move(value));
}

QCoro::Task<void> SecureDraftKeys::remove(QString key) const
{
    return storage().remove(std::move(key));
}

std::shared_ptr<const SealedBlobStorage> receiptDataStorage()
{
    return std::make_shared<PreferenceDraftStorage>();
}

SecureDraftKeys receiptKeyStorage()
{
    return SecureDraftKeys();
}

void setCredentialStoreForTesting(plugins::SecureStoragePlugin* storage)
{
    // The pointer is not owned: the test's store must outlive its use here.
    credentialStoreForTesting() = storage;
}

} // namespace tessaly::core
