/*
 * Keeps upload jobs in a SQLite table so that they can be loaded again later. A row has a few
 * readable columns for filtering and counting, and the job itself as a sealed payload. Rows belong
 * to an account through a digest of its user id. The public calls open the database on demand,
 * fetch the account's cipher where a payload is read or written, and then use the shared helpers.
 * Storage errors in them are logged and become a rejection, an empty list or a zero count, while a
 * blank user id raises ArgumentError.
 */
#include "core/media/media_upload_journal.h"

#include "core/media/media_upload_errors.h"
#include "core/media/media_upload_journal_rows.h"
#include "core/media/media_upload_journal_support.h"
#include "core/utils/error_type_name.h"
#include "core/utils/debug_console.h"
#include "platform/crypto/media_upload_cipher.h"
#include "platform/crypto/sha256.h"
#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/secure_storage_plugin.h"
#include "platform/storage/private_files.h"
#include "platform/storage/sqlite_database.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <array>

namespace tessaly::core {

namespace support = media_upload_journal_support;
using support::blobAt;
using support::bytesOf;
using support::textAt;
using support::utf8;
using platform::SqliteDatabase;
using Rejection = MediaUploadJournalRejection;

namespace {

const QString kDatabaseName = QStringLiteral("veska_media_upload_journal.db");

// The primary key pairs account and id, so two accounts may use the same job id. The index serves
// the scans by account in order of creation. The bytes columns are nullable or have a default,
// which lets writeRow insert a row without naming them.
constexpr std::string_view kSchemaV1 =
    "CREATE TABLE media_upload_journal ("
    " id TEXT NOT NULL,"
    " user_key TEXT NOT NULL,"
    " stage TEXT NOT NULL,"
    " size_bytes INTEGER NOT NULL,"
    " created_at_ms INTEGER NOT NULL,"
    " updated_at_ms INTEGER NOT NULL,"
    " payload_iv BLOB NOT NULL,"
    " payload_cipher BLOB NOT NULL,"
    " bytes_iv BLOB,"
    " bytes_file TEXT,"
    " bytes_length INTEGER NOT NULL DEFAULT 0,"
    " PRIMARY KEY (user_key, id));"
    "CREATE INDEX idx_media_upload_journal_scan ON media_upload_journal (user_key, created_at_ms);";

// Both columns are nullable, so rows from the first schema stay valid and read as null here.
constexpr std::string_view kSchemaV2 =
    "ALTER TABLE media_upload_journal ADD COLUMN attachment_iv BLOB;"
    "ALTER TABLE media_upload_journal ADD COLUMN attachment_cipher BLOB;";

// Created on first use and kept until the program ends.
plugins::SecureStoragePlugin& credentialStore()
{
    // The credential store of the host's service, reached directly.
    static const std::unique_ptr<plugins::SecureStoragePlugin> store =
        plugins::createKeychainSecureStorage(QStringLiteral("Tessaly"));
    return *store;
}

} // namespace

void support::diagnose(const QString& what, const std::exception_ptr& error)
{
    debugConsole(QStringLiteral("⚠️ [MediaUploadJournal] ") + what + errorTypeName(error));
}

MediaUploadJournal::MediaUploadJournal(std::function<QString()> documentsFolder, plugins::SecureStoragePlugin& keys,
                                       Clock clock)
    : documentsFolder_(std::move(documentsFolder)), keys_(keys), clock_(std::move(clock))
{
}

MediaUploadJournal::~MediaUploadJournal() = default;

MediaUploadJournal& MediaUploadJournal::instance()
{
    // credentialStore() runs while the journal is being constructed, so the store is finished
    // first and, statics being destroyed in reverse order, outlives the journal.
    static MediaUploadJournal journal(
        [] { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }, credentialStore());
    return journal;
}

// Trimmed first, so the same id with spaces around it leads to the same account. The digest also
// goes into the name of the stored key, so changing this rule would detach existing rows from
// their account.
QString MediaUploadJournal::userKeyOf(const QString& userId)
{
    const QString trimmed = userId.trimmed();
    if (trimmed.isEmpty())
        throw ArgumentError(QStringLiteral("userId"),
                            QStringLiteral("Journal luôn phải biết công việc thuộc về tài khoản nào"));
    return platform::crypto::sha256Hex(trimmed.toUtf8());
}

// The result is 75 characters long whatever the id: 7 for the prefix, 64 hex digits and 4 for the
// suffix.
QString MediaUploadJournal::byteFileNameOf(const QString& jobId)
{
    // A digest rather than the id with its odd characters replaced: "a-b"
    // and "a.b" would otherwise share one file.
    return QStringLiteral("upload_") + platform::crypto::sha256Hex(jobId.toUtf8()) + QStringLiteral(".enc");
}

// The digest gives each account its own entry. With another prefix, keys stored earlier would not
// be found.
QString MediaUploadJournal::keyNameOf(const QString& userKey)
{
    // The session core's secure-store prefix, so both name the entry alike.
    return QStringLiteral("veska_matrix_media_upload_journal_key_") + userKey;
}

MediaUploadLimits MediaUploadJournal::limitsFor(const QString& userId) const
{
    return MediaUploadLimitsStore::instance().of(userId);
}

// Gives null on failure and leaves db_ empty, so the next call tries again; after a success the
// same handle is returned.
SqliteDatabase* MediaUploadJournal::open()
{
    if (db_)
        return db_.get();
    std::exception_ptr error;
    try {
        const QString folder = documentsFolder_();
        if (!platform::ensurePrivateFolder(folder))
            throw support::JournalFileError("no documents folder");
        auto db = std::make_unique<SqliteDatabase>((folder + u'/' + kDatabaseName).toStdString());
        // The second script alters the table that the first creates, so their order matters.
        const std::array<std::string_view, 2> scripts{kSchemaV1, kSchemaV2};
        db->migrate(scripts);
        // Kept once the migration has gone through; if it throws, the local handle is closed and
        // no partly prepared database is used.
        db_ = std::move(db);
        folder_ = folder;
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        support::diagnose(QStringLiteral("Không mở được journal: "), error);
    return db_.get();
}

bool MediaUploadJournal::hasRow(SqliteDatabase& db, const QString& userKey, const QString& jobId)
{
    platform::SqliteStatement select =
        db.prepare("SELECT 1 FROM media_upload_journal WHERE user_key = ?1 AND id = ?2 LIMIT 1");
    select.bind(1, utf8(userKey)).bind(2, utf8(jobId));
    return select.step();
}

// The file goes before the row. If deleting the row then throws, the row is still there for a
// later attempt, while the other order could leave a file that no row leads to. Removing a file
// that does not exist does no harm, so jobs without stored bytes pass too.
void MediaUploadJournal::deleteJob(SqliteDatabase& db, const QString& userKey, const QString& jobId)
{
    // Found by the name rule, so a file written before its row was updated goes too.
    QFile::remove(byteFilePath(userKey, jobId));
    db.prepare("DELETE FROM media_upload_journal WHERE user_key = ?1 AND id = ?2")
        .bind(1, utf8(userKey))
        .bind(2, utf8(jobId))
        .run();
}

// Covers every account, as the query does not filter by user. The rows are collected first and
// deleted afterwards, so the table does not change under the running select.
int MediaUploadJournal::purgeExpiredIn(SqliteDatabase& db, qint64 now)
{
    struct Expired {
        QString userKey;
        QString id;
    };
    std::vector<Expired> expired;
    platform::SqliteStatement select =
        db.prepare("SELECT user_key, id FROM media_upload_journal WHERE created_at_ms < ?1");
    // With a lifetime of 1000 ms and now at 5000, the cutoff is 4000: a row created at 3999 goes
    // and one at 4000 stays. loadRows uses the same limit with >=, so the two agree.
    select.bind(1, std::int64_t(now - rowLifetime.count()));
    while (select.step())
        expired.push_back({textAt(select, 0), textAt(select, 1)});
    for (const Expired& row : expired)
        deleteJob(db, row.userKey, row.id);
    return int(expired.size());
}

// Makes place for one new row by deleting the oldest finished ones. Unfinished jobs, failed ones
// included, are not given up for this; if there are no others, the new job is refused.
Rejection MediaUploadJournal::makeRoomFor(SqliteDatabase& db, const QString& userKey)
{
    platform::SqliteStatement select =
        db.prepare("SELECT id, stage FROM media_upload_journal WHERE user_key = ?1 ORDER BY created_at_ms ASC");
    select.bind(1, utf8(userKey));
    int rows = 0;
    QStringList evictable;
    while (select.step()) {
        ++rows;
        // A stage text that matches no known stage makes the row evictable as well.
        const std::optional<MediaUploadStage> stage = valueNamed<MediaUploadStage>(textAt(select, 1));
        if (!stage || MediaUploadTransitions::isTerminal(*stage))
            evictable.append(textAt(select, 0));
    }
    if (rows < maxJobsPerAccount)
        return Rejection::none;
    if (evictable.isEmpty())
        return Rejection::tooManyJobs;
    // With a limit of 10 and 12 rows, 12 - 9 = 3 rows should go, leaving 9 and a place for the new
    // one. The minimum keeps the loop inside the list.
    const qsizetype count = std::min<qsizetype>(evictable.size(), rows - (maxJobsPerAccount - 1));
    for (qsizetype i = 0; i < count; ++i)
        deleteJob(db, userKey, evictable.at(i));
    return Rejection::none;
}

void MediaUploadJournal::writeRow(SqliteDatabase& db, const Cipher& cipher, const MediaUploadJob& job,
                                  const QString& userKey, qint64 now)
{
    const platform::crypto::MediaUploadSealed sealed = cipher.seal(media_upload_journal_rows::payloadOf(job));
    // The upsert changes the listed columns in place, so the bytes and attachment columns of an
    // existing row survive; replacing the whole row would reset them. The casts store both payload
    // parts as BLOB, which loadRows requires.
    db.prepare("INSERT INTO media_upload_journal"
               " (id, user_key, stage, size_bytes, created_at_ms, updated_at_ms, payload_iv, payload_cipher)"
               " VALUES (?1, ?2, ?3, ?4, ?5, ?6, CAST(?7 AS BLOB), CAST(?8 AS BLOB))"
               " ON CONFLICT (user_key, id) DO UPDATE SET stage = excluded.stage,"
               " size_bytes = excluded.size_bytes, created_at_ms = excluded.created_at_ms,"
               " updated_at_ms = excluded.updated_at_ms, payload_iv = excluded.payload_iv,"
               " payload_cipher = excluded.payload_cipher")
        .bind(1, utf8(job.id()))
        .bind(2, utf8(userKey))
        .bind(3, utf8(nameOf(job.stage())))
        .bind(4, std::int64_t(job.sizeBytes()))
        .bind(5, std::int64_t(job.createdAt().toMSecsSinceEpoch()))
        .bind(6, std::int64_t(now))
        .bind(7, bytesOf(sealed.iv))
        .bind(8, bytesOf(sealed.ciphertext))
        .run();
}

// The arguments are taken by value because the coroutine can be suspended, and references to the
// caller's strings might not last that long.
QCoro::Task<Rejection> MediaUploadJournal::upsert(MediaUploadJob job, QString userId)
{
    const QString userKey = userKeyOf(userId);
    const qint64 now = nowMs();
    if (!open())
        co_return Rejection::unavailable;
    const std::shared_ptr<const Cipher> cipher = co_await cipherFor(userKey);
    if (!cipher)
        co_return Rejection::unavailable;
    SqliteDatabase& db = *db_;
    Rejection outcome = Rejection::none;
    std::exception_ptr error;
    try {
        // Runs before the rows are counted, so expired ones do not use up the account's limit.
        purgeExpiredIn(db, now);
        // An update takes no extra place, so it succeeds even for a full account.
        if (!hasRow(db, userKey, job.id()))
            outcome = makeRoomFor(db, userKey);
        if (outcome == Rejection::none)
            writeRow(db, *cipher, job, userKey, now);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        support::diagnose(QStringLiteral("Không ghi được công việc ") + job.id() + QStringLiteral(": "), error);
        co_return Rejection::unavailable;
    }
    co_return outcome;
}

// Needs no cipher, so a job can be removed even when the account's key is unavailable.
QCoro::Task<void> MediaUploadJournal::remove(QString jobId, QString userId)
{
    const QString userKey = userKeyOf(userId);
    SqliteDatabase* db = open();
    if (!db)
        co_return;
    try {
        deleteJob(*db, userKey, jobId);
    } catch (...) {
        support::diagnose(QStringLiteral("Không xoá được công việc ") + jobId + QStringLiteral(": "),
                          std::current_exception());
    }
}

// Judges each row on its own: one that cannot be read is skipped, and the others still load.
QList<MediaUploadJob> MediaUploadJournal::loadRows(SqliteDatabase& db, const Cipher& cipher, const QString& userKey)
{
    platform::SqliteStatement select = db.prepare(
        "SELECT id, stage, size_bytes, created_at_ms,"
        " typeof(payload_iv) = 'blob' AND typeof(payload_cipher) = 'blob', payload_iv, payload_cipher"
        " FROM media_upload_journal WHERE user_key = ?1 AND created_at_ms >= ?2 ORDER BY created_at_ms ASC");
    // Hides rows past their lifetime even when no purge has deleted them yet.
    select.bind(1, utf8(userKey)).bind(2, std::int64_t(nowMs() - rowLifetime.count()));
    QList<MediaUploadJob> jobs;
    while (select.step()) {
        // Column 4 is the result of the typeof test; a row whose payload parts are not both blobs
        // is passed over before they are read.
        if (select.int64(4) == 0)
            continue;
        const std::optional<QByteArray> payload =
            cipher.open({.iv = blobAt(select, 5), .ciphertext = blobAt(select, 6)});
        if (!payload)
            continue;
        try {
            const std::optional<MediaUploadJob> job = media_upload_journal_rows::rebuild(
                {textAt(select, 0), textAt(select, 1), select.int64(2), select.int64(3), *payload});
            if (job)
                jobs.append(*job);
        } catch (const std::exception&) {
            // Left in the table until it expires.
        }
    }
    return jobs;
}

QCoro::Task<QList<MediaUploadJob>> MediaUploadJournal::loadResumable(QString userId)
{
    const QString userKey = userKeyOf(userId);
    if (!open())
        co_return QList<MediaUploadJob>();
    const std::shared_ptr<const Cipher> cipher = co_await cipherFor(userKey);
    if (!cipher)
        co_return QList<MediaUploadJob>();
    QList<MediaUploadJob> jobs;
    try {
        // Assigned when the whole load has succeeded, so an error halfway gives an empty list and
        // not a partial one.
        jobs = loadRows(*db_, *cipher, userKey);
    } catch (...) {
        support::diagnose(QStringLiteral("Không nạp được hàng đợi: "), std::current_exception());
    }
    co_return jobs;
}

// Needs neither a user nor a key. If an error stops the purge, the result is 0 even when some rows
// have already gone.
QCoro::Task<int> MediaUploadJournal::purgeExpired()
{
    SqliteDatabase* db = open();
    if (!db)
        co_return 0;
    int purged = 0;
    try {
        purged = purgeExpiredIn(*db, nowMs());
    } catch (...) {
        support::diagnose(QStringLiteral("Không dọn được bản ghi quá hạn: "), std::current_exception());
    }
    co_return purged;
}

// Key, rows and files are cleared in separate steps, so a failure in one does not keep the next
// from running.
QCoro::Task<void> MediaUploadJournal::clearAccount(QString userId)
{
    const QString userKey = userKeyOf(userId);
    // Dropped before the wait below, so the account's cipher is no longer held here while its
    // stored key is being removed.
    ciphers_.remove(userKey);
    try {
        co_await keys_.remove(keyNameOf(userKey));
    } catch (...) {
        // The rows and files below go whatever becomes of the key.
    }
    if (SqliteDatabase* db = open()) {
        try {
            // One statement for the whole account is enough, since the files go with their folder
            // below.
            db->prepare("DELETE FROM media_upload_journal WHERE user_key = ?1").bind(1, utf8(userKey)).run();
        } catch (...) {
            support::diagnose(QStringLiteral("Không xoá được bản ghi tài khoản: "), std::current_exception());
        }
    }
    QDir folder(accountFolderPath(userKey));
    // A folder that does not exist is no error: the account may have no stored bytes.
    if (folder.exists() && !folder.removeRecursively())
        support::diagnose(QStringLiteral("Không xoá được byte tạm tài khoản: "),
                          std::make_exception_ptr(support::JournalFileError("folder not removed")));
}

} // namespace tessaly::core
