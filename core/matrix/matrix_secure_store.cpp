#include "core/matrix/matrix_secure_store.h"

#include "core/matrix/matrix_secure_store_keys.h"
#include "core/utils/await_all.h"
#include "core/utils/error_type_name.h"
#include "core/utils/debug_console.h"
#include "platform/plugins/plugin_registry.h"
#include "platform/plugins/secure_storage_plugin.h"
#include "platform/storage/preferences_store.h"

#include <vector>

namespace tessaly::core {
namespace {

using plugins::SecureStorageError;
using plugins::SecureStoragePlugin;

// Stands in for a missing credential store: secrets then go nowhere.
class UnavailableSecureStorage final : public SecureStoragePlugin {
public:
    bool isAvailable() const override { return false; }
    QCoro::Task<std::optional<QString>> read(QString) override
    {
        fail();
        co_return std::nullopt;
    }
    QCoro::Task<void> write(QString, QString) override
    {
        fail();
        co_return;
    }
    QCoro::Task<void> remove(QString) override
    {
        fail();
        co_return;
    }

private:
    [[noreturn]] static void fail() { throw SecureStorageError(QStringLiteral("credential store unavailable")); }
};

struct Shared {
    const plugins::PluginRegistry* registry = nullptr;
    std::unique_ptr<MatrixSecureStore> store;
};

Shared& sharedState()
{
    static Shared instance;
    return instance;
}

SecureStoragePlugin& registeredStorage(const plugins::PluginRegistry* registry)
{
    SecureStoragePlugin* storage = registry ? registry->get<SecureStoragePlugin>() : nullptr;
    if (storage && storage->isAvailable())
        return *storage;
    static UnavailableSecureStorage unavailable;
    return unavailable;
}

void forgetLegacy(const QString& key)
{
    auto& prefs = platform::PreferencesStore::instance();
    if (!prefs.contains(key))
        return;
    prefs.remove(key);
    prefs.sync();
}

} // namespace

MatrixSecureStore::MatrixSecureStore(SecureStoragePlugin& storage) : storage_(storage) {}

MatrixSecureStore& MatrixSecureStore::shared()
{
    Shared& s = sharedState();
    if (!s.store)
        s.store = std::make_unique<MatrixSecureStore>(registeredStorage(s.registry));
    return *s.store;
}

void MatrixSecureStore::setPluginRegistry(const plugins::PluginRegistry* registry)
{
    sharedState().registry = registry;
    sharedState().store.reset();
}

void MatrixSecureStore::setSharedForTesting(std::unique_ptr<MatrixSecureStore> store)
{
    sharedState().store = std::move(store);
}

QCoro::Task<MatrixSecureStore::Stored> MatrixSecureStore::readStored(QString key)
{
    std::optional<QString> value;
    std::exception_ptr error;
    try {
        value = co_await storage_.read(key);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        debugConsole(QStringLiteral("⚠️ SecureStorage read unavailable [key=") + key
                     + QStringLiteral(", secret omitted]: ") + errorTypeName(error));
        co_return Stored{std::nullopt, true};
    }
    if (value && !value->isEmpty())
        co_return Stored{std::move(value), false};
    std::optional<QString> legacy = co_await readLegacy(key);
    co_return Stored{std::move(legacy), false};
}

QCoro::Task<std::optional<QString>> MatrixSecureStore::readLegacy(QString key)
{
    auto& prefs = platform::PreferencesStore::instance();
    prefs.sync();
    const std::optional<QString> legacy = prefs.getString(key);
    if (!legacy || legacy->isEmpty())
        co_return std::nullopt;

    bool verified = false;
    std::exception_ptr error;
    try {
        verified = co_await writeVerified(key, *legacy);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        debugConsole(QStringLiteral("⚠️ Legacy Matrix secure migration deferred [key=") + key
                     + QStringLiteral(", secret omitted]: ") + errorTypeName(error));
        co_return std::nullopt;
    }
    if (!verified) {
        // The preference copy stays for another attempt.
        debugConsole(QStringLiteral("⚠️ Legacy Matrix value retained after secure verification failure [key=")
                     + key + u']');
        co_return std::nullopt;
    }
    forgetLegacy(key);
    debugConsole(QStringLiteral("✅ Migrated legacy Matrix secure value [key=") + key + u']');
    co_return legacy;
}

QCoro::Task<bool> MatrixSecureStore::writeVerified(QString key, QString value)
{
    co_await storage_.write(key, value);
    const std::optional<QString> readBack = co_await storage_.read(key);
    if (readBack == value)
        co_return true;
    // An unverified copy would be read as the value next time.
    try {
        co_await storage_.remove(key);
    } catch (...) {
    }
    co_return false;
}

QCoro::Task<std::optional<QString>> MatrixSecureStore::readKey(QString key)
{
    const Stored stored = co_await readStored(key);
    co_return stored.value;
}

QCoro::Task<void> MatrixSecureStore::writeKey(QString key, QString value)
{
    std::exception_ptr error;
    try {
        co_await storage_.write(key, value);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        debugConsole(QStringLiteral("⚠️ SecureStorage write error on [key=") + key + QStringLiteral("]: ")
                     + errorTypeName(error));
        std::rethrow_exception(error);
    }
    forgetLegacy(key);
}

QCoro::Task<void> MatrixSecureStore::deleteKey(QString key)
{
    try {
        co_await storage_.remove(key);
    } catch (...) {
        // Callers delete on their way out; a failed delete must not stop them.
    }
    forgetLegacy(key);
}

QCoro::Task<void> MatrixSecureStore::deleteKeys(QStringList keys)
{
    std::vector<QCoro::Task<void>> deletes;
    deletes.reserve(size_t(keys.size()));
    for (const QString& key : keys)
        deletes.push_back(deleteKey(key));
    co_await awaitAll(std::move(deletes));
}

QCoro::Task<void> MatrixSecureStore::store(QString key, QString value)
{
    const QString prefixed = matrix_secure_keys::prefix + key;
    co_await writeKey(prefixed, value);
}

QCoro::Task<std::optional<QString>> MatrixSecureStore::get(QString key)
{
    const QString prefixed = matrix_secure_keys::prefix + key;
    co_return co_await readKey(prefixed);
}

QCoro::Task<void> MatrixSecureStore::remove(QString key)
{
    const QString prefixed = matrix_secure_keys::prefix + key;
    co_await deleteKey(prefixed);
}

QCoro::Task<std::optional<QString>> MatrixSecureStore::readUnprefixed(QString key)
{
    co_return co_await storage_.read(key);
}

QCoro::Task<void> MatrixSecureStore::writeUnprefixed(QString key, QString value)
{
    co_await storage_.write(key, value);
}

QCoro::Task<void> MatrixSecureStore::deleteUnprefixed(QString key)
{
    co_await storage_.remove(key);
}

} // namespace tessaly::core
