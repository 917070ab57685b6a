#include "core/matrix/matrix_secure_store.h"

#include "core/matrix/matrix_secure_store_keys.h"
#include "core/services/error_type_name.h"
#include "core/utils/debug_console.h"
#include "platform/plugins/secure_storage_plugin.h"
#include "platform/storage/preferences_store.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <array>

namespace tessaly::core {
namespace {

namespace keys = matrix_secure_keys;

const QStringList kMovedBases = {keys::pickleKey, keys::recoveryKey};

QString entryOf(const QString& base, const std::optional<QString>& userId)
{
    return base + keys::userKey(userId.value_or(QString()));
}

QString oldEntryOf(const QString& base, const std::optional<QString>& userId)
{
    return base + keys::userSuffix(userId.value_or(QString()));
}

// 32 bytes from the operating system's secure random source, as padded base64url.
QString newPickleKey()
{
    std::array<quint32, 8> words;
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    const QByteArray bytes(reinterpret_cast<const char*>(words.data()), qsizetype(sizeof(words)));
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding));
}

} // namespace

// Each saved account gets the old entry's value under its own key, also
// when two accounts shared the old entry; the old entries go only once all
// have moved. Users signing in later never see an old entry.
QCoro::Task<bool> MatrixSecureStore::moveUserKeys()
{
    auto& prefs = platform::PreferencesStore::instance();
    if (prefs.getBool(keys::userKeysMoved) == true)
        co_return true;
    const std::optional<QStringList> users = co_await savedUserIds();
    if (!users)
        co_return false;
    QStringList moved;
    QStringList entries;
    std::exception_ptr error;
    try {
        for (const QString& user : *users) {
            for (const QString& base : kMovedBases) {
                const QString from = oldEntryOf(base, user);
                const QString to = entryOf(base, user);
                entries.append(to);
                if (from == to)
                    continue;
                const Stored previous = co_await readStored(from);
                const Stored current = co_await readStored(to);
                if (previous.unreadable || current.unreadable)
                    throw plugins::SecureStorageError(QStringLiteral("user key unreadable"));
                if (!previous.value)
                    continue;
                if (!current.value) {
                    const bool copied = co_await writeVerified(to, *previous.value);
                    if (!copied)
                        throw plugins::SecureStorageError(QStringLiteral("user key copy changed"));
                }
                moved.append(from);
            }
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        debugConsole(QStringLiteral("⚠️ Matrix user keys not moved yet: ") + errorTypeName(error));
        co_return false;
    }
    // The old entry of an id with "%" may be another account's new one.
    moved.removeIf([&](const QString& key) { return entries.contains(key); });
    moved.removeDuplicates();
    co_await deleteKeys(moved);
    prefs.setBool(keys::userKeysMoved, true);
    prefs.sync();
    co_return true;
}

QCoro::Task<MatrixSecureStore::Stored> MatrixSecureStore::readUserKey(QString base, std::optional<QString> userId)
{
    const bool moved = co_await moveUserKeys();
    const QString key = entryOf(base, userId);
    Stored stored = co_await readStored(key);
    const QString old = oldEntryOf(base, userId);
    if (moved || stored.value || stored.unreadable || old == key)
        co_return stored;
    // Only a saved account may still find its entry under the old key.
    const std::optional<QStringList> users = co_await savedUserIds();
    if (users && !users->contains(userId.value_or(QString())))
        co_return stored;
    co_return co_await readStored(old);
}

QCoro::Task<std::optional<QString>> MatrixSecureStore::getUserKey(QString base, std::optional<QString> userId)
{
    const AsyncMutex::Lock lock = co_await userKeysMutex_.lock();
    const Stored stored = co_await readUserKey(base, userId);
    co_return stored.value;
}

QCoro::Task<void> MatrixSecureStore::storeUserKey(QString base, QString value, std::optional<QString> userId)
{
    const AsyncMutex::Lock lock = co_await userKeysMutex_.lock();
    // Moved first, so that the move never overwrites this value.
    co_await moveUserKeys();
    co_await writeKey(entryOf(base, userId), value);
}

QCoro::Task<std::optional<QString>> MatrixSecureStore::getPickleKey(std::optional<QString> userId)
{
    co_return co_await getUserKey(keys::pickleKey, std::move(userId));
}

QCoro::Task<void> MatrixSecureStore::storePickleKey(QString pickleKey, std::optional<QString> userId)
{
    co_await storeUserKey(keys::pickleKey, std::move(pickleKey), std::move(userId));
}

QCoro::Task<QString> MatrixSecureStore::getOrCreatePickleKey(std::optional<QString> userId)
{
    const AsyncMutex::Lock lock = co_await userKeysMutex_.lock();
    const Stored stored = co_await readUserKey(keys::pickleKey, userId);
    // A new key would orphan everything pickled with the one we could not read.
    if (stored.unreadable)
        throw plugins::SecureStorageError(QStringLiteral("pickle key unreadable"));
    if (stored.value)
        co_return *stored.value;
    const QString created = newPickleKey();
    co_await writeKey(entryOf(keys::pickleKey, userId), created);
    debugConsole(QStringLiteral("🛡️ [MatrixSecureStore] Generated new high-entropy CSPRNG pickle key (user: ")
                 + userId.value_or(QStringLiteral("default")) + u')');
    co_return created;
}

QCoro::Task<std::optional<QString>> MatrixSecureStore::getRecoveryKey(std::optional<QString> userId)
{
    co_return co_await getUserKey(keys::recoveryKey, std::move(userId));
}

QCoro::Task<void> MatrixSecureStore::storeRecoveryKey(QString recoveryKey, std::optional<QString> userId)
{
    co_await storeUserKey(keys::recoveryKey, std::move(recoveryKey), std::move(userId));
}

QCoro::Task<void> MatrixSecureStore::clearEncryptionKeys(QString userId)
{
    const AsyncMutex::Lock lock = co_await userKeysMutex_.lock();
    // Before they moved, the old entries may still be another account's too.
    co_await moveUserKeys();
    const QString suffix = keys::userSuffix(userId);
    const QStringList encryptionKeys = {entryOf(keys::pickleKey, userId), entryOf(keys::recoveryKey, userId),
                                        keys::crossSigning + suffix, keys::olmAccount + suffix};
    co_await deleteKeys(encryptionKeys);
}

} // namespace tessaly::core
