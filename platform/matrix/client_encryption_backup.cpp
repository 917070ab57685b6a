/*
 * Makes, enables and reads the server-side backup of room keys for one client. The private key and
 * the version it opens are held as a pair that is replaced or dropped together, and per-room
 * restores rely on that pair. The creating and enabling calls hand the key to the crypto machine
 * and then send its requests, while the restoring calls fetch sessions, import them through the
 * machine and announce the new ones. The object may be destroyed during a network wait, so members
 * are touched again only after a check.
 */
#include "platform/matrix/client_encryption.h"

#include "platform/matrix/client_secret_storage_key.h"
#include "platform/matrix/crypto/backup_cipher.h"
#include "platform/matrix/crypto/unpadded_base64.h"
#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/matrix_error.h"
#include "platform/matrix/matrix_log.h"

#include <QPointer>

namespace tessaly::platform::matrix {
namespace {

using crypto::PkDecryptionHolder;

constexpr const char* kBackupAlgorithm = "m.megolm_backup.v1.curve25519-aes-sha2";

// The length is checked first, so raw bytes of another size end as a KeyBackupError before they
// reach fromPrivateKey.
std::unique_ptr<PkDecryptionHolder> backupKeyFrom(const std::string& privateKey)
{
    if (privateKey.size() != PkDecryptionHolder::privateKeyLength())
        throw KeyBackupError("the backup key has the wrong length");
    return std::make_unique<PkDecryptionHolder>(PkDecryptionHolder::fromPrivateKey(privateKey));
}

// The auth_data of a room_keys/version answer, once the key is known to open it.
const Json& authDataFor(const Json& version, const PkDecryptionHolder& key)
{
    // An answer with an empty version is refused with the same error, because the version is
    // needed later to enable the backup and to fetch its keys.
    if (crypto::textOf(version, "algorithm") != kBackupAlgorithm || crypto::textOf(version, "version").empty())
        throw KeyBackupError("the key backup uses an algorithm this client does not speak");
    // The reference handed back can point into `version`, so the caller has to keep that answer
    // alive while it uses the result.
    const Json& authData = crypto::objectOf(version, "auth_data");
    if (!crypto::backupKeyMatchesAuthData(key, authData))
        throw KeyBackupError("the key does not belong to the current key backup");
    return authData;
}

} // namespace

// Takes up the key and version the machine kept. A key that cannot be used is logged and not
// thrown, so the client runs on without it.
void ClientEncryption::restoreBackupKey()
{
    std::optional<std::string> privateKey = machine_->backupPrivateKey();
    if (!privateKey)
        return;
    const WipeOnExit wipe(*privateKey);
    try {
        // The key is built before either member changes; when that throws, key and version both
        // stay as they were.
        backupKey_ = backupKeyFrom(*privateKey);
        backupKeyVersion_ = machine_->backupVersion().value_or("");
    } catch (const std::exception&) {
        MatrixLog::log(LogLevel::warning, "The stored key backup key is unusable", std::current_exception());
    }
}

// A failure alone does not cost us the key: it goes only when the failed version is ours and the
// machine no longer has it. If "3" fails and the machine still reports "3", the key stays; if it
// reports none or "4", key and version are cleared.
void ClientEncryption::backupUploadFailed(const std::string& version)
{
    // The machine dropped the backup this key opens: neither we nor our other devices can use it any more.
    if (backupKey_ && backupKeyVersion_ == version && machine_->backupVersion() != version) {
        backupKey_.reset();
        backupKeyVersion_.clear();
    }
}

std::string ClientEncryption::newBackupKey()
{
    return PkDecryptionHolder::generate().privateKey();
}

QCoro::Task<std::string> ClientEncryption::createBackup(std::optional<std::string> madeKey)
{
    // After a co_await `this` may be gone: the QPointer tells, and the shared pointer keeps the
    // API alive for the request.
    QPointer<ClientEncryption> self(this);
    std::shared_ptr<MatrixApi> api = api_;
    std::unique_ptr<PkDecryptionHolder> key;
    if (madeKey) {
        // The guard's scope ends with this block, so the caller's key text is not kept through the
        // network calls below.
        const WipeOnExit wipe(*madeKey);
        key = backupKeyFrom(*madeKey);
    } else {
        key = std::make_unique<PkDecryptionHolder>(PkDecryptionHolder::generate());
    }
    // The same auth data goes to the server and to enableBackup, so the machine works with exactly
    // what was published.
    const Json authData = machine_->makeBackupAuthData(key->publicKey());
    Json body = Json::object();
    body["algorithm"] = kBackupAlgorithm;
    body["auth_data"] = authData;
    const Json answer = co_await api->createBackupVersion(std::move(body));
    if (!self)
        throw std::runtime_error("encryption stopped while the key backup was created");
    const std::string version = crypto::textOf(answer, "version");
    // Our own key members change only after the machine accepts the version, so a failed creation
    // leaves an earlier key in place.
    if (!machine_->enableBackup(version, authData, key.get()))
        throw MatrixError::malformed("room_keys/version answer without a version");
    // Copied out before the holder is moved, and before the last wait, since the member could be
    // replaced or destroyed by then.
    std::string privateKey = key->privateKey();
    backupKey_ = std::move(key);
    backupKeyVersion_ = version;
    co_await sendOutgoingRequests(); // nothing of this object is touched after it
    co_return privateKey;
}

std::optional<std::string> ClientEncryption::backupKeySecret() const
{
    if (!backupKey_)
        return std::nullopt;
    // The raw bytes are encoded for secret storage, whereas createBackup returns them raw. The
    // encoded result is built before the guard's destructor runs on this copy.
    std::string privateKey = backupKey_->privateKey();
    const WipeOnExit wipe(privateKey);
    return crypto::encodeUnpaddedBase64(privateKey);
}

QCoro::Task<void> ClientEncryption::enableExistingBackup(std::string privateKey)
{
    const WipeOnExit wipe(privateKey);
    QPointer<ClientEncryption> self(this);
    std::shared_ptr<MatrixApi> api = api_;
    // A key of the wrong length fails here, before anything is sent.
    std::unique_ptr<PkDecryptionHolder> key = backupKeyFrom(privateKey);
    // The signatures are judged against our own devices, so their keys come first.
    co_await sendOutgoingRequests();
    // A destroyed object ends the call quietly, here and after the next request; there is no
    // result to report.
    if (!self)
        co_return;
    const Json version = co_await api->getBackupVersion();
    if (!self)
        co_return;
    const Json& authData = authDataFor(version, *key);
    // That the key fits is not enough: whoever made the backup could have made the key as well, so
    // the signature is judged separately.
    if (!machine_->backupAuthDataIsTrusted(authData))
        throw KeyBackupError("the key backup is not signed by a device we trust");
    const std::string id = crypto::textOf(version, "version");
    if (!machine_->enableBackup(id, authData, key.get()))
        throw KeyBackupError("the key backup's public key is unusable");
    // Reached only after every check has passed, which is how a refused backup leaves the previous
    // key and version untouched.
    backupKey_ = std::move(key);
    backupKeyVersion_ = id;
    co_await sendOutgoingRequests();
}

// Needs only a key that fits the current backup. It does not call enableBackup; it imports the
// sessions and remembers the key, so single rooms can be restored later.
QCoro::Task<std::size_t> ClientEncryption::restoreFromBackup(std::string privateKey)
{
    const WipeOnExit wipe(privateKey);
    QPointer<ClientEncryption> self(this);
    std::shared_ptr<MatrixApi> api = api_;
    std::unique_ptr<PkDecryptionHolder> key = backupKeyFrom(privateKey);
    const Json version = co_await api->getBackupVersion();
    if (!self)
        throw std::runtime_error("encryption stopped while the key backup was restored");
    authDataFor(version, *key); // refuses a key that does not open the current backup
    const std::string id = crypto::textOf(version, "version");
    const Json keys = co_await api->getBackupKeys(id);
    if (!self)
        throw std::runtime_error("encryption stopped while the key backup was restored");
    // The import borrows the key, so it has to come before the key is moved into the member.
    const crypto::BackupImport result = machine_->importBackupKeys(keys, *key, id);
    backupKey_ = std::move(key);
    backupKeyVersion_ = id;
    announceRoomKeys(result.roomKeys);
    co_return result.imported;
}

QCoro::Task<bool> ClientEncryption::restoreRoomKey(std::string roomId, std::string sessionId)
{
    // "Not in the backup" and "nothing new" both become false here; lookUpRoomKey keeps them
    // apart.
    const std::optional<std::size_t> imported = co_await restoreFromRoom(std::move(roomId), std::move(sessionId));
    co_return imported.value_or(0) > 0;
}

QCoro::Task<ClientEncryption::BackupSessionLookup> ClientEncryption::lookUpRoomKey(std::string roomId,
                                                                                   std::string sessionId)
{
    const std::optional<std::size_t> imported = co_await restoreFromRoom(std::move(roomId), std::move(sessionId));
    if (!imported)
        co_return BackupSessionLookup::notInBackup;
    // notImported also covers having no backup key, and a key that changed during the load,
    // because restoreFromRoom answers zero for both.
    co_return *imported > 0 ? BackupSessionLookup::imported : BackupSessionLookup::notImported;
}

QCoro::Task<std::size_t> ClientEncryption::restoreRoomKeys(std::string roomId)
{
    const std::optional<std::size_t> imported = co_await restoreFromRoom(std::move(roomId), std::nullopt);
    co_return imported.value_or(0);
}

// An empty result means the backup lacks the room or the session. Zero means nothing was imported:
// no key is held, the key changed meanwhile, or the import brought nothing new.
QCoro::Task<std::optional<std::size_t>> ClientEncryption::restoreFromRoom(std::string roomId,
                                                                          std::optional<std::string> sessionId)
{
    if (!backupKey_)
        co_return std::size_t{0};
    QPointer<ClientEncryption> self(this);
    std::shared_ptr<MatrixApi> api = api_;
    // A copy, because the member may change during the request; it is compared with the member
    // afterwards.
    const std::string version = backupKeyVersion_;
    Json room;
    bool missing = false;
    std::exception_ptr failure;
    try {
        // The room's keys rather than the session's path: session ids hold '/', which servers may refuse there.
        room = co_await api->getBackupKeys(version, roomId);
    } catch (const MatrixError& error) {
        // Only a not-found answer counts as a missing room; any other server error is kept and
        // rethrown below.
        missing = isNotFound(error);
        if (!missing)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    // The key may have changed while the keys were loading.
    if (!self || !backupKey_ || backupKeyVersion_ != version)
        co_return std::size_t{0};
    // Asked after the version check on purpose: if "3" was replaced by "4" during the load, a
    // not-found for "3" says nothing about "4", so the answer is zero and not "missing".
    if (missing)
        co_return std::nullopt;
    crypto::BackupImport result;
    if (sessionId) {
        const Json& sessions = crypto::objectOf(room, "sessions");
        const auto data = sessions.find(*sessionId);
        if (data == sessions.end())
            co_return std::nullopt;
        // One session's entry does not sit under its room and session ids any more, so both are
        // passed along; the whole-room import below needs only the room id.
        result = machine_->importBackupKeys(*data, *backupKey_, version, roomId, *sessionId);
    } else {
        result = machine_->importBackupKeys(room, *backupKey_, version, roomId);
    }
    announceRoomKeys(result.roomKeys);
    co_return result.imported;
}

} // namespace tessaly::platform::matrix
