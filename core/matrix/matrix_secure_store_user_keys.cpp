#include "core/matrix/matrix_secure_store.h"

#include "core/matrix/matrix_secure_store_keys.h"
#include "core/utils/error_type_name.h"
#include "core/utils/debug_console.h"
#include "platform/plugins/secure_storage_plugin.h"
#include "platform/storage/preferences_store.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <algorithm>
#include <array>

namespace tessaly::core {
namespace {

namespace keys = matrix_secure_keys;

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

// From the old, shared key to the user's own.
struct SecureUserKeyMove {
    QString flag; // in the preferences, set once the move is done
    QStringList bases;
    // An entry is not handed to an account that may not have written it.
    bool exclusive;

    // The old scheme wrote an account's entry when it saved that account and
    // deleted it with the account, so an old entry is the last write of one
    // of the saved accounts that map to it. Keys may go to each of them; an
    // Olm account only to the one account that maps there, since with two
    // the last writer cannot be told.
    bool ownsOldEntry(const QString& base, const QString& userId, const QStringList& users) const
    {
        if (!users.contains(userId))
            return false;
        const QString old = oldEntryOf(base, userId);
        const auto sharing = std::count_if(users.begin(), users.end(),
                                           [&](const QString& other) { return oldEntryOf(base, other) == old; });
        return !exclusive || sharing == 1;
    }
};

namespace {

const SecureUserKeyMove kKeysMove{keys::userKeysMoved, {keys::pickleKey, keys::recoveryKey}, false};
const SecureUserKeyMove kAccountMove{keys::accountKeysMoved, {keys::olmAccount, keys::crossSigning}, true};

const SecureUserKeyMove& moveOf(const QString& base)
{
    return kAccountMove.bases.contains(base) ? kAccountMove : kKeysMove;
}

} // namespace

// Each saved account that owns an old entry gets its value under its own
// key; the old entries go once all have moved, also those nobody owns.
// Users signing in later never see an old entry.
QCoro::Task<bool> MatrixSecureStore::moveUserKeys(const SecureUserKeyMove& move)
{
    auto& prefs = platform::PreferencesStore::instance();
    if (prefs.getBool(move.flag) == true)
        co_return true;
    const std::optional<QStringList> users = co_await savedUserIds();
    if (!users)
        co_return false;
    QStringList moved;
    QStringList entries;
    std::exception_ptr error;
    try {
        for (const QString& user : *users) {
            for (const QString& base : move.bases) {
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
                if (!current.value && move.ownsOldEntry(base, user, *users)) {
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
    prefs.setBool(move.flag, true);
    prefs.sync();
    co_return true;
}

QCoro::Task<MatrixSecureStore::Stored> MatrixSecureStore::readUserKey(QString base, std::optional<QString> userId)
{
    const SecureUserKeyMove& move = moveOf(base);
    const bool moved = co_await moveUserKeys(move);
    const QString key = entryOf(base, userId);
    Stored stored = co_await readStored(key);
    const QString old = oldEntryOf(base, userId);
    if (moved || stored.value || stored.unreadable || old == key)
        co_return stored;
    // Only a saved account that owns it may still read the old entry; with
    // the accounts unknown, an Olm account is nobody's.
    const std::optional<QStringList> users = co_await savedUserIds();
    const bool owned = users ? move.ownsOldEntry(base, userId.value_or(QString()), *users) : !move.exclusive;
    if (!owned)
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
    co_await moveUserKeys(moveOf(base));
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

QCoro::Task<std::optional<QString>> MatrixSecureStore::getOlmAccount(QString userId)
{
    const std::optional<OlmAccountRecord> record = co_await getOlmAccountRecord(std::move(userId));
    co_return record ? std::optional<QString>(record->pickle) : std::nullopt;
}

QCoro::Task<void> MatrixSecureStore::storeOlmAccount(QString pickledAccount, QString userId)
{
    co_await storeOlmAccountRecord({std::move(pickledAccount), std::nullopt}, std::move(userId));
}

QCoro::Task<std::optional<OlmAccountRecord>> MatrixSecureStore::getOlmAccountRecord(QString userId)
{
    const std::optional<QString> text = co_await getUserKey(keys::olmAccount, std::move(userId));
    co_return text ? std::optional(OlmAccountRecord::fromStoredText(*text)) : std::nullopt;
}

QCoro::Task<void> MatrixSecureStore::storeOlmAccountRecord(OlmAccountRecord record, QString userId)
{
    co_await storeUserKey(keys::olmAccount, record.toStoredText(), std::move(userId));
}

QCoro::Task<void> MatrixSecureStore::clearEncryptionKeys(QString userId)
{
    const AsyncMutex::Lock lock = co_await userKeysMutex_.lock();
    // Before they moved, the old entries may still be another account's too.
    co_await moveUserKeys(kKeysMove);
    const bool accountMoved = co_await moveUserKeys(kAccountMove);
    QStringList encryptionKeys;
    for (const QString& base : kKeysMove.bases + kAccountMove.bases)
        encryptionKeys.append(entryOf(base, userId));
    // Left behind, it would pass to the other account sharing it once that is the only one.
    if (!accountMoved)
        for (const QString& base : kAccountMove.bases)
            encryptionKeys.append(oldEntryOf(base, userId));
    co_await deleteKeys(encryptionKeys);
}

} // namespace tessaly::core
