/*
 * Keeps the sealed bytes of each job in a file under the account's folder, while the row holds the
 * IV, a file name and the sealed length. A write passes the size limits, then needs a cipher and a
 * folder, then replaces the file and updates the row. A read goes from the row to the file and
 * through the cipher. Exceptions from the database and file steps are held until the end of the
 * call, where they become one diagnostic line.
 */
#include "core/media/media_upload_journal.h"

#include "core/media/media_upload_journal_support.h"
#include "platform/crypto/media_upload_cipher.h"
#include "platform/storage/sqlite_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tessaly::core {

namespace support = media_upload_journal_support;
using platform::SqliteDatabase;
using Rejection = MediaUploadJournalRejection;
using support::blobAt;
using support::bytesOf;
using support::textAt;
using support::utf8;

QString MediaUploadJournal::accountFolderPath(const QString& userKey) const
{
    // Until folder_ is set, the callback supplies the base folder.
    const QString base = folder_.isEmpty() ? documentsFolder_() : folder_;
    return base + QStringLiteral("/veska_media_upload_temp/") + userKey;
}

// mkpath also succeeds when the folder already exists, so this can be called before every read and
// write.
std::optional<QString> MediaUploadJournal::byteFolder(const QString& userKey)
{
    const QString path = accountFolderPath(userKey);
    if (QDir().mkpath(path))
        return path;
    support::diagnose(QStringLiteral("Không mở được thư mục byte tạm: "),
                      std::make_exception_ptr(support::JournalFileError("folder not created")));
    return std::nullopt;
}

// Builds the path without creating anything; writeBytes and locateBytes call byteFolder first.
QString MediaUploadJournal::byteFilePath(const QString& userKey, const QString& jobId) const
{
    return accountFolderPath(userKey) + u'/' + byteFileNameOf(jobId);
}

// Answers none when the bytes may be stored, otherwise the reason for refusal. The row must exist
// already: the UPDATE in sealBytes would match nothing without it and leave a byte file that no
// row describes.
std::optional<Rejection> MediaUploadJournal::admitBytes(SqliteDatabase& db, const QString& userKey,
                                                        const QString& jobId, qint64 sealedLength,
                                                        const MediaUploadLimits& limits)
{
    if (!hasRow(db, userKey, jobId))
        return Rejection::unavailable;
    // The job's own old bytes are left out because the new ones replace them. If other jobs hold
    // 300 bytes and this one goes from 100 to 120, the limits see 120 against 300, not against
    // 400.
    platform::SqliteStatement others = db.prepare(
        "SELECT COALESCE(SUM(bytes_length), 0) FROM media_upload_journal WHERE user_key = ?1 AND id <> ?2");
    others.bind(1, utf8(userKey)).bind(2, utf8(jobId));
    // An aggregate without GROUP BY yields exactly one row, and COALESCE turns the null sum of no
    // rows into 0.
    others.step();
    switch (limits.admit(sealedLength, others.int64(0))) {
    case MediaUploadAdmission::storageFull:
        return Rejection::storageFull;
    case MediaUploadAdmission::tooLarge:
        return Rejection::tooLarge;
    case MediaUploadAdmission::allowed:
        break;
    }
    return std::nullopt;
}

// The file is committed before the row is updated, so a failed file write throws and leaves the
// row as it was. bytes_length records the sealed size, the same measure that admitBytes adds up.
void MediaUploadJournal::sealBytes(SqliteDatabase& db, const Cipher& cipher, const QString& userKey,
                                   const QString& jobId, const QByteArray& bytes)
{
    const platform::crypto::MediaUploadSealed sealed = cipher.seal(bytes);
    // Written beside and renamed over the old file once on disk, so a crash
    // leaves the old file or the new one, never half of one.
    QSaveFile file(byteFilePath(userKey, jobId));
    // A short write counts as a failure. Without a commit, QSaveFile drops its temporary file and
    // the previous byte file stays in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(sealed.ciphertext) != sealed.ciphertext.size()
        || !file.commit())
        throw support::JournalFileError("byte file not written");
    db.prepare("UPDATE media_upload_journal SET bytes_iv = CAST(?3 AS BLOB), bytes_file = ?4, bytes_length = ?5"
               " WHERE user_key = ?1 AND id = ?2")
        .bind(1, utf8(userKey))
        .bind(2, utf8(jobId))
        .bind(3, bytesOf(sealed.iv))
        .bind(4, utf8(byteFileNameOf(jobId)))
        .bind(5, std::int64_t(sealed.ciphertext.size()))
        .run();
}

QCoro::Task<Rejection> MediaUploadJournal::writeBytes(QString jobId, QByteArray bytes, QString userId)
{
    const QString userKey = userKeyOf(userId);
    const MediaUploadLimits limits = limitsFor(userId);
    // Limits apply to the size on disk: 1000 plain bytes count as 1016.
    const qint64 sealedLength = bytes.size() + sealingOverhead;
    // With 0 bytes assumed elsewhere, this tests the file on its own, so an oversized one is
    // refused before the database is opened. Whether the account still has room is left to
    // admitBytes, which knows the total.
    if (limits.admit(sealedLength, 0) == MediaUploadAdmission::tooLarge)
        co_return Rejection::tooLarge;
    if (!open())
        co_return Rejection::unavailable;
    std::optional<Rejection> refused;
    std::exception_ptr error;
    try {
        refused = admitBytes(*db_, userKey, jobId, sealedLength, limits);
    } catch (...) {
        error = std::current_exception();
    }
    if (!error && !refused) {
        // The key is fetched after admission, so a refused write never creates one.
        const std::shared_ptr<const Cipher> cipher = co_await cipherFor(userKey);
        // Both calls report their own failures, so just the outcome is set here and no second
        // diagnostic line follows.
        if (!cipher || !byteFolder(userKey)) {
            refused = Rejection::unavailable;
        } else {
            try {
                sealBytes(*db_, *cipher, userKey, jobId, bytes);
            } catch (...) {
                error = std::current_exception();
            }
        }
    }
    if (error) {
        support::diagnose(QStringLiteral("Không ghi được byte tạm cho ") + jobId + QStringLiteral(": "), error);
        co_return Rejection::unavailable;
    }
    co_return refused.value_or(Rejection::none);
}

std::optional<MediaUploadJournal::StoredBytes> MediaUploadJournal::locateBytes(SqliteDatabase& db,
                                                                               const QString& userKey,
                                                                               const QString& jobId)
{
    platform::SqliteStatement select = db.prepare(
        "SELECT typeof(bytes_iv) = 'blob', bytes_iv, bytes_file FROM media_upload_journal"
        " WHERE user_key = ?1 AND id = ?2");
    select.bind(1, utf8(userKey)).bind(2, utf8(jobId));
    // The stored file name serves as a sign that bytes were written; a null or empty one means
    // there are none to read.
    if (!select.step() || select.int64(0) == 0 || select.isNull(2) || textAt(select, 2).isEmpty())
        return std::nullopt;
    const QByteArray iv = blobAt(select, 1);
    if (!byteFolder(userKey))
        return std::nullopt;
    // Never a path from the row: a damaged row must not point anywhere else.
    const QString path = byteFilePath(userKey, jobId);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return StoredBytes{iv, path};
}

QCoro::Task<std::optional<QByteArray>> MediaUploadJournal::readBytes(QString jobId, QString userId)
{
    const QString userKey = userKeyOf(userId);
    if (!open())
        co_return std::nullopt;
    std::optional<StoredBytes> stored;
    std::exception_ptr error;
    try {
        stored = locateBytes(*db_, userKey, jobId);
    } catch (...) {
        error = std::current_exception();
    }
    std::optional<QByteArray> bytes;
    if (!error && stored) {
        const std::shared_ptr<const Cipher> cipher = co_await cipherFor(userKey);
        QFile file(stored->path);
        // A missing cipher sets no error here because loadOrCreateKey has already reported it. An
        // unreadable file does set one.
        if (cipher && file.open(QIODevice::ReadOnly))
            bytes = cipher->open({.iv = stored->iv, .ciphertext = file.readAll()});
        else if (cipher)
            error = std::make_exception_ptr(support::JournalFileError("byte file not readable"));
    }
    if (error)
        support::diagnose(QStringLiteral("Không đọc được byte tạm của ") + jobId + QStringLiteral(": "), error);
    co_return bytes;
}

} // namespace tessaly::core
