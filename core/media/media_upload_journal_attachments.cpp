/*
 * Seals the key, IV and hash of an encrypted upload into two columns of the job's existing row,
 * and opens them again. Both directions share one fixed byte layout and the account's cipher from
 * cipherFor. Writing tests the layout before it touches the database, and reading applies the same
 * test after opening. Database exceptions end as a diagnostic line, so callers see just false or
 * none.
 */
#include "core/media/media_upload_journal.h"

#include "core/media/media_upload_journal_support.h"
#include "platform/crypto/attachment_cipher.h"
#include "platform/crypto/media_upload_cipher.h"
#include "platform/storage/sqlite_database.h"

namespace tessaly::core {

namespace support = media_upload_journal_support;
using platform::crypto::EncryptedAttachment;
using support::blobAt;
using support::bytesOf;
using support::utf8;

namespace {

constexpr qsizetype kKeyLength = 32;
constexpr qsizetype kIvLength = 16;
constexpr qsizetype kHashLength = 32;

// Key, IV and hash back to back; each has a fixed length.
QByteArray packed(const EncryptedAttachment& attachment)
{
    return attachment.key + attachment.iv + attachment.sha256;
}

// Reverses packed by position: 32 + 16 + 32 = 80 bytes, with the key at 0 to 31, the IV at 32 to
// 47 and the hash at 48 to 79. Any other total gives none, which also keeps the slices within
// range.
std::optional<EncryptedAttachment> unpacked(const QByteArray& bytes)
{
    if (bytes.size() != kKeyLength + kIvLength + kHashLength)
        return std::nullopt;
    return EncryptedAttachment{.ciphertext = QByteArray(),
                               .key = bytes.first(kKeyLength),
                               .iv = bytes.sliced(kKeyLength, kIvLength),
                               .sha256 = bytes.last(kHashLength)};
}

} // namespace

QCoro::Task<bool> MediaUploadJournal::writeAttachment(QString jobId, EncryptedAttachment attachment, QString userId)
{
    const QString userKey = userKeyOf(userId);
    // Applies the reader's own length test before sealing, so a total other than 80 bytes is
    // refused here and not discovered after a restart.
    if (!unpacked(packed(attachment)) || !open())
        co_return false;
    const std::shared_ptr<const Cipher> cipher = co_await cipherFor(userKey);
    if (!cipher)
        co_return false;
    const platform::crypto::MediaUploadSealed sealed = cipher->seal(packed(attachment));
    bool written = false;
    try {
        // The casts store both values as blobs, which the typeof test in readAttachment requires.
        platform::SqliteStatement update = db_->prepare(
            "UPDATE media_upload_journal SET attachment_iv = CAST(?3 AS BLOB), attachment_cipher = CAST(?4 AS BLOB)"
            " WHERE user_key = ?1 AND id = ?2");
        update.bind(1, utf8(userKey)).bind(2, utf8(jobId)).bind(3, bytesOf(sealed.iv)).bind(4, bytesOf(sealed.ciphertext));
        update.run();
        // An UPDATE that matches no row succeeds without an error, so the row is looked up before
        // success is reported.
        written = hasRow(*db_, userKey, jobId);
    } catch (...) {
        support::diagnose(QStringLiteral("Không ghi được khoá tệp của ") + jobId + QStringLiteral(": "),
                          std::current_exception());
    }
    co_return written;
}

QCoro::Task<std::optional<EncryptedAttachment>> MediaUploadJournal::readAttachment(QString jobId, QString userId)
{
    const QString userKey = userKeyOf(userId);
    if (!open())
        co_return std::nullopt;
    std::optional<platform::crypto::MediaUploadSealed> sealed;
    try {
        // A column that was never written has the type 'null', so the first result is 0 and the
        // job counts as having no attachment.
        platform::SqliteStatement select = db_->prepare(
            "SELECT typeof(attachment_iv) = 'blob' AND typeof(attachment_cipher) = 'blob',"
            " attachment_iv, attachment_cipher FROM media_upload_journal WHERE user_key = ?1 AND id = ?2");
        select.bind(1, utf8(userKey)).bind(2, utf8(jobId));
        if (select.step() && select.int64(0) != 0)
            sealed = platform::crypto::MediaUploadSealed{.iv = blobAt(select, 1), .ciphertext = blobAt(select, 2)};
    } catch (...) {
        support::diagnose(QStringLiteral("Không đọc được khoá tệp của ") + jobId + QStringLiteral(": "),
                          std::current_exception());
    }
    // Leaving before cipherFor matters because that call creates a key when the account has none.
    if (!sealed)
        co_return std::nullopt;
    const std::shared_ptr<const Cipher> cipher = co_await cipherFor(userKey);
    const std::optional<QByteArray> opened = cipher ? cipher->open(*sealed) : std::nullopt;
    const std::optional<EncryptedAttachment> attachment = opened ? unpacked(*opened) : std::nullopt;
    co_return attachment;
}

} // namespace tessaly::core
