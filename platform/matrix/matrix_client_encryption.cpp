/*
 * Starts a session's encryption and connects timelines to it. startEncryption awaits the pickle
 * key, opens the crypto store beside the account's store and builds encryption_ from both;
 * configureTimeline then hangs decryption, encryption and re-decryption hooks on a timeline. It
 * must run after startEncryption has finished, since without encryption_ it sets no hooks.
 */
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/crypto/sqlite_crypto_store.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_log.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/timeline.h"
#include "platform/storage/sqlite_error.h"

#include <QFile>
#include <QPointer>

namespace tessaly::platform::matrix {
namespace {

LogLevel logLevelOf(crypto::CryptoLogLevel level)
{
    switch (level) {
    case crypto::CryptoLogLevel::debug:
        return LogLevel::debug;
    case crypto::CryptoLogLevel::info:
        return LogLevel::info;
    // Warning shares the return below the switch, which also covers a value outside the enum.
    case crypto::CryptoLogLevel::warning:
        break;
    }
    return LogLevel::warning;
}

// SQLite's primary codes for a file that is not, or no longer, a readable database.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;

// A crypto store SQLite cannot read is set aside (kept for a later look) and
// a new one takes its place; the session then finds the sessions it lost.
std::unique_ptr<crypto::SqliteCryptoStore> openCryptoStore(const std::string& path)
{
    try {
        return std::make_unique<crypto::SqliteCryptoStore>(path);
    } catch (const SqliteError& error) {
        // The low byte of an extended SQLite code is its primary code: 267 & 0xff is 11, so it
        // counts as corrupt. Other errors, such as a locked database, are rethrown and the file
        // stays in place.
        const int primary = error.code() & 0xff;
        if (primary != kSqliteCorrupt && primary != kSqliteNotADatabase)
            throw;
        MatrixLog::log(LogLevel::warning, std::string("The crypto store cannot be read and is set aside: ") + error.what());
    }
    // The -wal and -shm files move with the database, because a leftover log must not meet the new
    // file of the same name.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QString file = QString::fromStdString(path + suffix);
        const QString aside = QString::fromStdString(path + ".damaged" + suffix);
        // QFile::rename does not overwrite, so an earlier damaged copy is removed first and only
        // the latest is kept.
        QFile::remove(aside);
        if (QFile::exists(file) && !QFile::rename(file, aside))
            throw std::runtime_error("the unreadable crypto store could not be set aside");
    }
    return std::make_unique<crypto::SqliteCryptoStore>(path);
}

} // namespace

std::string cryptoDatabasePath(const std::string& storePath)
{
    // "a.db" gives "a.db.crypto". The in-memory name stays unchanged, since with a suffix it would
    // name a file on disk.
    return storePath == ":memory:" ? storePath : storePath + ".crypto";
}

QCoro::Task<void> MatrixClient::startEncryption(const ClientSession& session)
{
    encryption_.reset();
    QPointer<MatrixClient> self(this);
    // The key source and the session are copied into the coroutine frame, because the client and
    // the referenced session may be gone by the time the key arrives.
    std::function<QCoro::Task<std::string>(std::string)> source = options_.pickleKeySource;
    const ClientSession started = session;
    const std::string pickleKey = co_await source(started.userId);
    requireRunning(self);
    crypto::CryptoMachineOptions options;
    options.userId = started.userId;
    options.deviceId = started.deviceId;
    options.pickleKey = crypto::PickleKey(pickleKey);
    options.fallbackAccountPickle = started.olmAccount;
    options.log = [](crypto::CryptoLogLevel level, const std::string& text) { MatrixLog::log(logLevelOf(level), text); };
    auto store = openCryptoStore(cryptoDatabasePath(database().path()));
    encryption_ = std::make_unique<ClientEncryption>(api(), database(), std::move(store), std::move(options),
                                                     options_.olmWorker);
    // Read back so that init, which continues after this, stores the account now in use.
    olmAccount_ = encryption_->machine().accountPickle();
    if (options_.requestHold)
        encryption_->holdRequestsUntil(options_.requestHold());
}

void MatrixClient::configureTimeline(Timeline& timeline)
{
    ClientEncryption* encryption = encryption_.get();
    if (!encryption)
        return;
    const std::string roomId = timeline.roomId();
    // The timeline may outlive this session's encryption (logout, another login).
    QPointer<ClientEncryption> guarded(encryption);
    timeline.setDecryptHook([guarded, roomId](const StoredEvent& event) -> std::optional<DecryptedEvent> {
        if (!guarded)
            return std::nullopt;
        return guarded->decrypt(roomId, event);
    });
    timeline.setEncryptHook(encryption->encryptorFor(roomId));
    // The timeline is the context object, so the connection ends with it and the captured
    // reference is not used afterwards. The signal carries keys of other rooms too, hence the
    // comparison.
    QObject::connect(encryption, &ClientEncryption::roomKeyReceived, &timeline,
                     [&timeline, roomId](const std::string& room, const std::string& sessionId) {
                         if (room == roomId)
                             timeline.redecrypt(sessionId);
                     });
    QObject::connect(encryption, &ClientEncryption::devicesQueried, &timeline, &Timeline::rereadTrust);
}

} // namespace tessaly::platform::matrix
