#pragma once

#include "core/media/media_upload_job.h"
#include "core/media/media_upload_limits.h"
#include "core/utils/async_mutex.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::plugins {
class SecureStoragePlugin;
}
namespace tessaly::platform {
class SqliteDatabase;
}
namespace tessaly::platform::crypto {
class MediaUploadCipher;
struct EncryptedAttachment;
}

namespace tessaly::core {

// The crash-safe record of unfinished chat uploads of every account: one
// row per job in "veska_media_upload_journal.db" and one sealed byte file
// per job. Whatever tells what is sent is sealed with the account's key
// from the credential store; the clear columns hold a hashed account key,
// the job id, the stage, sizes and times. Only a blank user id raises;
// every other failure is an outcome and a diagnostic line.
class MediaUploadJournal {
public:
    using Clock = std::function<QDateTime()>;

    static constexpr int maxJobsPerAccount = 50;
    static constexpr std::chrono::milliseconds rowLifetime = std::chrono::hours(24 * 7);
    static constexpr qint64 sealingOverhead = 16;

    // The database and byte folders go under the documents folder, read at
    // the first open; the accounts' keys go to the credential store.
    MediaUploadJournal(std::function<QString()> documentsFolder, plugins::SecureStoragePlugin& keys,
                       Clock clock = &QDateTime::currentDateTimeUtc);
    ~MediaUploadJournal();
    MediaUploadJournal(const MediaUploadJournal&) = delete;
    MediaUploadJournal& operator=(const MediaUploadJournal&) = delete;

    // Under the app data folder, over the operating system's credential store.
    static MediaUploadJournal& instance();

    // Lower-case hex SHA-256 of the trimmed id; ArgumentError for a blank id.
    static QString userKeyOf(const QString& userId);
    // The byte file of a job; distinct ids always get distinct names.
    static QString byteFileNameOf(const QString& jobId);
    // The credential-store entry of an account's key.
    static QString keyNameOf(const QString& userKey);

    // Records a new job or rewrites an existing one; room for a new one is
    // made by evicting finished rows, never unfinished ones.
    QCoro::Task<MediaUploadJournalRejection> upsert(MediaUploadJob job, QString userId);
    // Seals the bytes of a recorded job into its byte file.
    QCoro::Task<MediaUploadJournalRejection> writeBytes(QString jobId, QByteArray bytes, QString userId);
    QCoro::Task<std::optional<QByteArray>> readBytes(QString jobId, QString userId);
    // Seals the key, IV and hash of a recorded job's encrypted upload into its
    // row: the message that carries them can then still go after a restart.
    QCoro::Task<bool> writeAttachment(QString jobId, platform::crypto::EncryptedAttachment attachment,
                                      QString userId);
    // Without the ciphertext; none when not written or not readable.
    QCoro::Task<std::optional<platform::crypto::EncryptedAttachment>> readAttachment(QString jobId,
                                                                                      QString userId);
    QCoro::Task<void> remove(QString jobId, QString userId);
    // The account's unfinished jobs of the last seven days, oldest first.
    QCoro::Task<QList<MediaUploadJob>> loadResumable(QString userId);
    // Rows of every account older than seven days; returns how many went.
    QCoro::Task<int> purgeExpired();
    // The account's rows, byte files and key.
    QCoro::Task<void> clearAccount(QString userId);
    MediaUploadLimits limitsFor(const QString& userId) const;

private:
    using Cipher = platform::crypto::MediaUploadCipher;

    platform::SqliteDatabase* open();
    QString accountFolderPath(const QString& userKey) const;
    // Created with its parents on first use; none when that fails.
    std::optional<QString> byteFolder(const QString& userKey);
    QString byteFilePath(const QString& userKey, const QString& jobId) const;
    QCoro::Task<std::shared_ptr<const Cipher>> cipherFor(QString userKey);
    QCoro::Task<std::shared_ptr<const Cipher>> loadOrCreateKey(QString userKey);
    qint64 nowMs() const { return clock_().toMSecsSinceEpoch(); }

    bool hasRow(platform::SqliteDatabase& db, const QString& userKey, const QString& jobId);
    void deleteJob(platform::SqliteDatabase& db, const QString& userKey, const QString& jobId);
    int purgeExpiredIn(platform::SqliteDatabase& db, qint64 now);
    MediaUploadJournalRejection makeRoomFor(platform::SqliteDatabase& db, const QString& userKey);
    void writeRow(platform::SqliteDatabase& db, const Cipher& cipher, const MediaUploadJob& job,
                  const QString& userKey, qint64 now);
    std::optional<MediaUploadJournalRejection> admitBytes(platform::SqliteDatabase& db, const QString& userKey,
                                                          const QString& jobId, qint64 sealedLength,
                                                          const MediaUploadLimits& limits);
    void sealBytes(platform::SqliteDatabase& db, const Cipher& cipher, const QString& userKey,
                   const QString& jobId, const QByteArray& bytes);
    struct StoredBytes {
        QByteArray iv;
        QString path;
    };
    std::optional<StoredBytes> locateBytes(platform::SqliteDatabase& db, const QString& userKey,
                                           const QString& jobId);
    QList<MediaUploadJob> loadRows(platform::SqliteDatabase& db, const Cipher& cipher, const QString& userKey);

    std::function<QString()> documentsFolder_;
    plugins::SecureStoragePlugin& keys_;
    Clock clock_;
    std::unique_ptr<platform::SqliteDatabase> db_;
    QString folder_;
    QHash<QString, std::shared_ptr<const Cipher>> ciphers_;
    // One key load at a time, so two first writes never make two keys.
    AsyncMutex keyLock_;
};

} // namespace tessaly::core
