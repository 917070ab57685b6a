/*
 * Checks the journal that keeps unfinished upload jobs and their bytes across restarts, sealed
 * with one key for each account. A job's row has to be recorded before its bytes, and
 * loadResumable later returns the jobs in a stage the queue can take up. The tests go through the
 * journal's own calls and then look behind them, at the SQL rows, the byte files and the key
 * store. Where a state cannot be produced through those calls, they edit the row directly. The
 * shared clock now_ decides what has expired.
 */
#include "core/media/media_upload_errors.h"
#include "core/media/media_upload_journal.h"
#include "core/utils/debug_console.h"
#include "platform/crypto/media_upload_cipher.h"
#include "tests/core/media/media_upload_journal_fixture.h"
#include "tests/support/await_task.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <nlohmann/json.hpp>

namespace tessaly::core {
namespace {

using Rejection = MediaUploadJournalRejection;
using Stage = MediaUploadStage;
using testing::awaitTask;

class MediaUploadJournalTest : public MediaUploadJournalFixture {
protected:
    QString keyName() const { return MediaUploadJournal::keyNameOf(MediaUploadJournal::userKeyOf(user_)); }

    // The folder is named after the hashed user id, as is the key, so each account has its own. It
    // has to follow the journal's own layout, or the checks for absent files would pass for
    // nothing.
    QString byteFolder() const
    {
        return folder() + QStringLiteral("/veska_media_upload_temp/") + MediaUploadJournal::userKeyOf(user_);
    }

    // The row goes in first, since writeBytes refuses a job that has none. A failed ASSERT leaves
    // only this helper and the calling test runs on, so the job's id is added to the message.
    void record(const MediaUploadJob& job, const QByteArray& bytes = {})
    {
        ASSERT_EQ(awaitTask(journal_->upsert(job, user_)), Rejection::none) << job.id().toStdString();
        if (!bytes.isEmpty()) {
            ASSERT_EQ(awaitTask(journal_->writeBytes(job.id(), bytes, user_)), Rejection::none);
        }
    }

    // The order is kept as loaded, so tests that compare the list check the order as well.
    QStringList loadedIds()
    {
        QStringList ids;
        for (const MediaUploadJob& job : awaitTask(journal_->loadResumable(user_)))
            ids << job.id();
        return ids;
    }

    // Opens a row's payload with the account's key, lets the test change it, seals it again.
    void rewritePayload(const QString& jobId, const std::function<void(nlohmann::ordered_json&)>& change)
    {
        // Sealing the changed payload with the real key lets it open normally, so a test reaches
        // the checks on the content itself and not just a failed decryption.
        const auto key = QByteArray::fromBase64(keys_.values.value(keyName()).toLatin1());
        const auto cipher = platform::crypto::MediaUploadCipher::fromKeyBytes(key);
        platform::SqliteDatabase db = database();
        platform::SqliteStatement select =
            db.prepare("SELECT payload_iv, payload_cipher FROM media_upload_journal WHERE id = ?1");
        select.bind(1, std::string_view(jobId.toStdString()));
        ASSERT_TRUE(select.step());
        const auto opened = cipher.open({QByteArray::fromStdString(select.text(0)),
                                         QByteArray::fromStdString(select.text(1))});
        ASSERT_TRUE(opened.has_value());
        auto payload = nlohmann::ordered_json::parse(opened->toStdString());
        change(payload);
        const auto sealed = cipher.seal(QByteArray::fromStdString(payload.dump()));
        // The values are bound as text, and the cast stores them as blobs again. Without it the
        // row could be skipped for its column type and hide what the test is about.
        db.prepare("UPDATE media_upload_journal SET payload_iv = CAST(?1 AS BLOB), payload_cipher = CAST(?2 AS BLOB)"
                   " WHERE id = ?3")
            .bind(1, std::string_view(sealed.iv.constData(), std::size_t(sealed.iv.size())))
            .bind(2, std::string_view(sealed.ciphertext.constData(), std::size_t(sealed.ciphertext.size())))
            .bind(3, std::string_view(jobId.toStdString()))
            .run();
    }

    // The base class is built first, so its folder, keys and clock exist when this runs.
    std::unique_ptr<MediaUploadJournal> journal_ = makeJournal();
};

TEST_F(MediaUploadJournalTest, ABlankUserIdIsRefusedByEveryOperation)
{
    // Only white space: once trimmed, nothing is left of it.
    const QString blank = QStringLiteral("  \t ");
    // Each call is awaited, because an exception thrown inside a coroutine task reaches the caller
    // only there.
    const std::function<void()> calls[] = {
        [&] { awaitTask(journal_->upsert(job(QStringLiteral("j")), blank)); },
        [&] { awaitTask(journal_->writeBytes(QStringLiteral("j"), QByteArrayLiteral("x"), blank)); },
        [&] { awaitTask(journal_->readBytes(QStringLiteral("j"), blank)); },
        [&] { awaitTask(journal_->remove(QStringLiteral("j"), blank)); },
        [&] { awaitTask(journal_->loadResumable(blank)); },
        [&] { awaitTask(journal_->clearAccount(blank)); },
    };
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE() << "a blank user id was accepted";
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.name(), QStringLiteral("userId"));
            EXPECT_EQ(error.message(), QStringLiteral("Journal luôn phải biết công việc thuộc về tài khoản nào"));
        }
    }
    // limitsFor returns its result directly and has a message of its own, so it is checked apart
    // from the tasks.
    try {
        journal_->limitsFor(blank);
        ADD_FAILURE();
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Hạn mức luôn phải thuộc về một tài khoản"));
    }
    // The refusals come before the database is opened, so not even an empty file is left behind.
    EXPECT_FALSE(QFile::exists(databasePath()));
}

TEST_F(MediaUploadJournalTest, TheUserKeyIsTheDigestOfTheTrimmedId)
{
    const QString key = MediaUploadJournal::userKeyOf(user_);
    EXPECT_EQ(key, MediaUploadJournal::userKeyOf(QStringLiteral("  ") + user_ + QStringLiteral("\n")));
    // SHA-256 of "@an:example.org".
    EXPECT_EQ(key, QString::fromLatin1(QCryptographicHash::hash(user_.toUtf8(), QCryptographicHash::Sha256).toHex()));
    // Only the ends are trimmed. Letter case still counts, so this is another account.
    EXPECT_NE(key, MediaUploadJournal::userKeyOf(QStringLiteral("@An:example.org")));

    record(job(QStringLiteral("j")));
    // The row written under the plain id is found under one with a leading space, as both lead to
    // the same user key.
    EXPECT_EQ(awaitTask(journal_->loadResumable(QStringLiteral(" ") + user_)).size(), 1);
}

TEST_F(MediaUploadJournalTest, ARecordedJobAndItsBytesComeBackAndNothingOfThemIsStoredInTheClear)
{
    const QByteArray bytes = QByteArrayLiteral("JPEG-BYTES-OF-THE-PHOTO");
    record(job(QStringLiteral("job-1"), bytes.size()), bytes);

    EXPECT_EQ(awaitTask(journal_->readBytes(QStringLiteral("job-1"), user_)), bytes);
    const QList<MediaUploadJob> loaded = awaitTask(journal_->loadResumable(user_));
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded.first(), job(QStringLiteral("job-1"), bytes.size()));

    // Payload and bytes are sealed separately, each with a 12-byte IV of its own.
    EXPECT_EQ(count("SELECT length(payload_iv) FROM media_upload_journal"), 12);
    EXPECT_EQ(count("SELECT length(bytes_iv) FROM media_upload_journal"), 12);
    // The recorded length is that of the sealed bytes, 16 more than the plain ones: 23 bytes are
    // stored as 39. The byte budget below counts in the same way.
    EXPECT_EQ(count("SELECT bytes_length FROM media_upload_journal"), bytes.size() + 16);
    EXPECT_EQ(count("SELECT typeof(payload_cipher) = 'blob' FROM media_upload_journal"), 1);
    EXPECT_EQ(QFileInfo(byteFolder() + u'/' + MediaUploadJournal::byteFileNameOf(QStringLiteral("job-1"))).size(),
              bytes.size() + 16);

    // Neither the database nor the byte files tell what is being sent.
    QByteArray everything;
    // Walking the whole folder also covers files that SQLite may keep beside its database.
    QDirIterator files(folder(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        everything += file.readAll();
    }
    for (const char* secret : {"JPEG-BYTES-OF-THE-PHOTO", "secret-room", "holiday-photo", "private caption",
                               "thread-root", "image/jpeg", "@an:example.org"})
        EXPECT_FALSE(everything.contains(secret)) << secret;

    // The account's key: 32 random bytes as padded Base64, under the session store's prefix.
    const QString stored = keys_.values.value(keyName());
    EXPECT_TRUE(keyName().startsWith(QStringLiteral("veska_matrix_media_upload_journal_key_")));
    // 32 bytes make 44 characters of Base64: ten groups of three bytes give 40, and the last two
    // bytes with one padding sign give 4.
    EXPECT_EQ(stored.size(), 44);
    EXPECT_EQ(QByteArray::fromBase64(stored.toLatin1()).size(), 32);
}

TEST_F(MediaUploadJournalTest, TheFiftiethUnfinishedJobFitsAndTheFiftyFirstIsRefused)
{
    // Failed jobs can still be retried, so they count as unfinished and are not evicted to make
    // room.
    for (int i = 0; i < 50; ++i)
        record(job(QStringLiteral("job-%1").arg(i)).markFailed({MediaUploadFailureReason::network}));
    EXPECT_EQ(awaitTask(journal_->upsert(job(QStringLiteral("job-50")), user_)), Rejection::tooManyJobs);
    EXPECT_EQ(count("SELECT COUNT(*) FROM media_upload_journal"), 50);
    // An existing row is rewritten whatever the count.
    EXPECT_EQ(awaitTask(journal_->upsert(job(QStringLiteral("job-7")), user_)), Rejection::none);
    // Another account has its own fifty.
    EXPECT_EQ(awaitTask(journal_->upsert(job(QStringLiteral("job-50")), QStringLiteral("@binh:example.org"))),
              Rejection::none);
}

TEST_F(MediaUploadJournalTest, RoomForANewJobIsMadeByEvictingTheOldestFinishedOrUnknownRow)
{
    // Minute 0 is an hour before now_, and each step is a minute later, so the number given is the
    // order of age.
    const auto at = [&](int minutes) { return now_.addSecs(-3600 + minutes * 60); };
    record(job(QStringLiteral("sent-old"), 5, at(0)).startUploading().startSending(QStringLiteral("mxc://a/b"))
               .markSent(QStringLiteral("$e")),
           QByteArrayLiteral("bytes"));
    record(job(QStringLiteral("odd"), 5, at(1)));
    record(job(QStringLiteral("canceled"), 5, at(2)).cancel());
    // These 47 open jobs and the three rows above fill the limit of 50.
    for (int i = 3; i < 50; ++i)
        record(job(QStringLiteral("open-%1").arg(i), 5, at(i)));
    // Written by SQL because no job can carry a stage with an unknown name.
    execute("UPDATE media_upload_journal SET stage = 'paused' WHERE id = 'odd'");

    // Each new job pushes out the oldest row that is not an open job: first sent-old, then odd,
    // then canceled. For new-4 only open jobs are left, so it is refused.
    EXPECT_EQ(awaitTask(journal_->upsert(job(QStringLiteral("new-1")), user_)), Rejection::none);
    EXPECT_EQ(count("SELECT COUNT(*) FROM media_upload_journal WHERE id = 'sent-old'"), 0);
    // Eviction takes the byte file along with the row.
    EXPECT_FALSE(QFile::exists(byteFolder() + u'/' + MediaUploadJournal::byteFileNameOf(QStringLiteral("sent-old"))));
    EXPECT_EQ(awaitTask(journal_->upsert(job(QStringLiteral("new-2")), user_)), Rejection::none);
    EXPECT_EQ(count("SELECT COUNT(*) FROM media_upload_journal WHERE id = 'odd'"), 0);
    EXPECT_EQ(awaitTask(journal_->upsert(job(QStringLiteral("new-3")), user_)), Rejection::none);
    EXPECT_EQ(awaitTask(journal_->upsert(job(QStringLiteral("new-4")), user_)), Rejection::tooManyJobs);
    // The 47 open jobs are untouched, and the three new ones bring the count back to 50.
    EXPECT_EQ(count("SELECT COUNT(*) FROM media_upload_journal"), 50);
    EXPECT_EQ(count("SELECT COUNT(*) FROM media_upload_journal WHERE id LIKE 'open-%'"), 47);
}

TEST_F(MediaUploadJournalTest, TheByteBudgetAdmitsUpToItsLastByte)
{
    const MediaUploadLimits limits = journal_->limitsFor(user_);
    // That is 250 MiB.
    EXPECT_EQ(limits.maxQueueBytes(), 262'144'000);
    struct Case {
        qint64 size;
        qint64 used;
        MediaUploadAdmission expected;
    };
    // tooLarge means the file exceeds the budget even with nothing stored, while storageFull means
    // it fails only beside what is there. With 200,000,000 bytes used, 62,144,000 more land
    // exactly on the limit and pass, and one byte more is refused.
    const Case cases[] = {
        {262'144'000, 0, MediaUploadAdmission::allowed},
        {262'144'001, 0, MediaUploadAdmission::tooLarge},
        {70'000'000 + 16, 200'000'000, MediaUploadAdmission::storageFull},
        {62'144'000, 200'000'000, MediaUploadAdmission::allowed},
        {62'144'001, 200'000'000, MediaUploadAdmission::storageFull},
    };
    for (const Case& c : cases)
        EXPECT_EQ(limits.admit(c.size, c.used), c.expected) << c.size << " beside " << c.used;
}

TEST_F(MediaUploadJournalTest, BytesOverTheBudgetAreRefusedBeforeTheDatabaseIsTouched)
{
    // 262,143,985 bytes seal to one more than the budget.
    const QByteArray oversized(262'143'985, '\0');
    // No row exists for this job, yet the answer is tooLarge and not unavailable, so the size is
    // checked before the row is looked up.
    EXPECT_EQ(awaitTask(journal_->writeBytes(QStringLiteral("big"), oversized, user_)), Rejection::tooLarge);
    EXPECT_FALSE(QFile::exists(databasePath()));
}

TEST_F(MediaUploadJournalTest, BytesThatDoNotFitBesideTheOtherJobsGetStorageFull)
{
    record(job(QStringLiteral("stored")), QByteArrayLiteral("x"));
    record(job(QStringLiteral("next"), 100));
    // Editing the recorded length spares the test from writing 200 MB, and works because the
    // budget is summed from this column and not from the files. With 70,000,016 sealed bytes the
    // total would be 270,000,016.
    execute("UPDATE media_upload_journal SET bytes_length = 200000000 WHERE id = 'stored'");
    EXPECT_EQ(awaitTask(journal_->writeBytes(QStringLiteral("next"), QByteArray(70'000'000, 'b'), user_)),
              Rejection::storageFull);
    // A refused write leaves the row without a file name, so the job still counts as having no
    // bytes.
    EXPECT_EQ(count("SELECT bytes_file IS NULL FROM media_upload_journal WHERE id = 'next'"), 1);

    // To the last byte: 100 bytes seal to 116, which exactly fill the budget.
    execute("UPDATE media_upload_journal SET bytes_length = 262144000 - 116 WHERE id = 'stored'");
    // 101 bytes seal to 117, one more than the 116 left.
    EXPECT_EQ(awaitTask(journal_->writeBytes(QStringLiteral("next"), QByteArray(101, 'b'), user_)),
              Rejection::storageFull);
    EXPECT_EQ(awaitTask(journal_->writeBytes(QStringLiteral("next"), QByteArray(100, 'b'), user_)), Rejection::none);
    // A job's own earlier bytes do not count against it.
    EXPECT_EQ(awaitTask(journal_->writeBytes(QStringLiteral("next"), QByteArray(100, 'c'), user_)), Rejection::none);
    EXPECT_EQ(awaitTask(journal_->readBytes(QStringLiteral("next"), user_)), QByteArray(100, 'c'));
}

TEST_F(MediaUploadJournalTest, BytesForAJobWithoutARowAreUnavailable)
{
    record(job(QStringLiteral("other")));
    // Another job's row exists, so the database is there and it is the missing row that causes the
    // refusal.
    EXPECT_EQ(awaitTask(journal_->writeBytes(QStringLiteral("missing"), QByteArrayLiteral("x"), user_)),
              Rejection::unavailable);
    EXPECT_EQ(awaitTask(journal_->readBytes(QStringLiteral("missing"), user_)), std::nullopt);
    // A row without bytes has nothing to read either.
    EXPECT_EQ(awaitTask(journal_->readBytes(QStringLiteral("other"), user_)), std::nullopt);
}

TEST_F(MediaUploadJournalTest, RowsLiveSevenDaysToTheMillisecondInEveryAccount)
{
    // Each row is written while it is still fresh; a write purges with its own "now".
    const QDateTime later = now_.addDays(30);
    const QDateTime edge = later.addDays(-7);
    // Moves the journal's clock to the creation time before writing, which is why later and edge
    // are worked out beforehand from the first value of now_.
    const auto writeAt = [&](const QString& id, const QDateTime& created, const QString& user, const QByteArray& bytes) {
        now_ = created;
        ASSERT_EQ(awaitTask(journal_->upsert(job(id, 5, created), user)), Rejection::none);
        ASSERT_EQ(awaitTask(journal_->writeBytes(id, bytes, user)), Rejection::none);
    };
    writeAt(QStringLiteral("exactly-seven-days"), edge, user_, QByteArrayLiteral("kept!"));
    writeAt(QStringLiteral("one-ms-older"), edge.addMSecs(-1), user_, QByteArrayLiteral("stale"));
    writeAt(QStringLiteral("other-account"), edge.addMSecs(-1), QStringLiteral("@binh:example.org"),
            QByteArrayLiteral("stale"));
    // All three are still there: the writes went through at clock times where none of the rows had
    // expired.
    EXPECT_EQ(count("SELECT COUNT(*) FROM media_upload_journal"), 3);

    now_ = later;
    // Loading hides the expired row but does not delete it, as the purge that follows still finds
    // two.
    EXPECT_EQ(loadedIds(), QStringList{QStringLiteral("exactly-seven-days")});
    // One row from each account: the purge takes no user id and returns how many rows it removed.
    EXPECT_EQ(awaitTask(journal_->purgeExpired()), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM media_upload_journal"), 1);
    EXPECT_FALSE(QFile::exists(byteFolder() + u'/' + MediaUploadJournal::byteFileNameOf(QStringLiteral("one-ms-older"))));
    EXPECT_EQ(awaitTask(journal_->readBytes(QStringLiteral("exactly-seven-days"), user_)), QByteArrayLiteral("kept!"));
    // A second purge finds nothing, since the row aged exactly seven days is still within the
    // limit.
    EXPECT_EQ(awaitTask(journal_->purgeExpired()), 0);

    // One millisecond later the same row is over seven days old, and both loading and purging
    // treat it as expired.
    now_ = later.addMSecs(1);
    EXPECT_TRUE(loadedIds().isEmpty());
    EXPECT_EQ(awaitTask(journal_->purgeExpired()), 1);
}

TEST_F(MediaUploadJournalTest, EachStageComesBackAsTheQueueCanResumeIt)
{
    const QString uri = QStringLiteral("mxc://example.org/uploaded");
    const MediaUploadFailure failure{MediaUploadFailureReason::serverRejected, QStringLiteral("M_FORBIDDEN (403)")};
    // The rows are one second apart, which gives the loaded list a definite order.
    const auto at = [&](int seconds) { return now_.addSecs(-100 + seconds); };
    record(job(QStringLiteral("queued"), 5, at(0)));
    record(job(QStringLiteral("uploading"), 5, at(1)).startUploading().withProgress({.sentBytes = 3, .totalBytes = 5}));
    record(job(QStringLiteral("sending"), 5, at(2)).startUploading().startSending(uri));
    record(job(QStringLiteral("sending-no-uri"), 5, at(3)));
    // startSending refuses an empty URI, so this state can only be made by editing the stage
    // column.
    execute("UPDATE media_upload_journal SET stage = 'sending' WHERE id = 'sending-no-uri'");
    record(job(QStringLiteral("failed-with-uri"), 5, at(4)).startUploading().startSending(uri).markFailed(failure));
    // The retry in between raises the attempt to 1, so the check below can show that the count is
    // not carried over.
    record(job(QStringLiteral("failed-before-upload"), 5, at(5)).markFailed(failure).retry().markFailed(failure));
    record(job(QStringLiteral("sent"), 5, at(6)).startUploading().startSending(uri).markSent(QStringLiteral("$e")));
    record(job(QStringLiteral("canceled"), 5, at(7)).cancel());

    const QList<MediaUploadJob> loaded = awaitTask(journal_->loadResumable(user_));
    // Eight rows were recorded, and the sent and canceled ones are left out.
    ASSERT_EQ(loaded.size(), 6);
    struct Expected {
        const char* id;
        Stage stage;
        std::optional<QString> uri;
        std::optional<MediaUploadFailure> failure;
    };
    // A row without a URI goes back to queued, because nothing shows that its bytes arrived; that
    // covers uploading and the sending row without one. With a URI, sending stays as it is. Failed
    // rows stay failed and keep their reason, so they wait for a retry.
    const Expected expected[] = {
        {"queued", Stage::queued, std::nullopt, std::nullopt},
        {"uploading", Stage::queued, std::nullopt, std::nullopt},
        {"sending", Stage::sending, uri, std::nullopt},
        {"sending-no-uri", Stage::queued, std::nullopt, std::nullopt},
        {"failed-with-uri", Stage::failed, uri, failure},
        {"failed-before-upload", Stage::failed, std::nullopt, failure},
    };
    for (qsizetype i = 0; i < loaded.size(); ++i) {
        const MediaUploadJob& job = loaded.at(i);
        EXPECT_EQ(job.id(), QString::fromUtf8(expected[i].id));
        EXPECT_EQ(job.stage(), expected[i].stage) << expected[i].id;
        EXPECT_EQ(job.uploadedUri(), expected[i].uri) << expected[i].id;
        EXPECT_EQ(job.failure(), expected[i].failure) << expected[i].id;
        EXPECT_EQ(job.attempt(), 0) << expected[i].id;
        EXPECT_EQ(job.eventId(), std::nullopt);
        EXPECT_EQ(job.caption(), QStringLiteral("a private caption"));
        EXPECT_EQ(job.threadRootId(), QStringLiteral("$thread-root"));
        EXPECT_EQ(job.width(), 800);
        // Row i was created i seconds after the first, so the list runs from oldest to newest.
        EXPECT_EQ(job.createdAt(), now_.addSecs(-100 + int(i)));
    }
    // Finished rows are not resumed, and stay until something removes them.
    EXPECT_EQ(count("SELECT COUNT(*) FROM media_upload_journal"), 8);
}

TEST_F(MediaUploadJournalTest, DamagedRowsAreSkippedAndUnknownNamesFallBack)
{
    record(job(QStringLiteral("bogus-reason")).markFailed({MediaUploadFailureReason::network, QStringLiteral("x")}));
    // A reason or mode with an unknown name does not cost the job: it loads with the fallbacks
    // unknown and autoOptimize, and the failure keeps its detail "x".
    rewritePayload(QStringLiteral("bogus-reason"), [](auto& payload) {
        payload["failure_reason"] = "melted";
        payload["upload_mode"] = "sideways";
    });
    record(job(QStringLiteral("no-room")));
    // The payload opens, but a job without a room cannot be built, so the row is skipped.
    rewritePayload(QStringLiteral("no-room"), [](auto& payload) { payload["room_id"] = ""; });
    record(job(QStringLiteral("bad-kind")));
    // Unlike the failure reason and the upload mode, kind has no fallback, so an unknown name
    // drops the row.
    rewritePayload(QStringLiteral("bad-kind"), [](auto& payload) { payload["kind"] = "hologram"; });
    record(job(QStringLiteral("bad-width")));
    rewritePayload(QStringLiteral("bad-width"), [](auto& payload) { payload["width"] = "wide"; });
    record(job(QStringLiteral("garbage")));
    execute("UPDATE media_upload_journal SET payload_cipher = CAST('not sealed at all' AS BLOB) WHERE id = 'garbage'");
    record(job(QStringLiteral("text-iv")));
    // The text has the expected length of 12, so a check on length alone would let this row
    // through.
    execute("UPDATE media_upload_journal SET payload_iv = 'twelve chars' WHERE id = 'text-iv'");
    record(job(QStringLiteral("fine")));

    const QList<MediaUploadJob> loaded = awaitTask(journal_->loadResumable(user_));
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded[0].id(), QStringLiteral("bogus-reason"));
    EXPECT_EQ(loaded[0].failure(), (MediaUploadFailure{MediaUploadFailureReason::unknown, QStringLiteral("x")}));
    EXPECT_EQ(loaded[0].uploadMode(), MediaUploadMode::autoOptimize);
    EXPECT_EQ(loaded[1].id(), QStringLiteral("fine"));
    // Skipping is not deleting: all seven rows are still in the table.
    EXPECT_EQ(count("SELECT COUNT(*) FROM media_upload_journal"), 7);
}

TEST_F(MediaUploadJournalTest, IdsThatLookAlikeNeverShareAByteFile)
{
    // Replacing unusual characters in a file name could make several of these ids the same, and
    // "../a" used as a path would lead out of the folder.
    const QStringList ids{QStringLiteral("a-b"), QStringLiteral("a.b"), QStringLiteral("a_b"), QStringLiteral("a/b"),
                          QStringLiteral("../a"), QStringLiteral("ảnh")};
    QSet<QString> names;
    for (const QString& id : ids) {
        record(job(id), id.toUtf8() + QByteArrayLiteral("-bytes"));
        const QString name = MediaUploadJournal::byteFileNameOf(id);
        // The name is a fixed pattern with 64 hex digits, so no character of the id itself reaches
        // the path.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^upload_[0-9a-f]{64}\\.enc$")).match(name).hasMatch());
        names.insert(name);
    }
    EXPECT_EQ(names.size(), ids.size());
    for (const QString& id : ids)
        EXPECT_EQ(awaitTask(journal_->readBytes(id, user_)), id.toUtf8() + QByteArrayLiteral("-bytes"));
    // One file for each id, all directly in the account's folder, including those for "a/b" and
    // "../a".
    EXPECT_EQ(QDir(byteFolder()).entryList(QDir::Files).size(), ids.size());

    awaitTask(journal_->remove(QStringLiteral("a-b"), user_));
    EXPECT_EQ(awaitTask(journal_->readBytes(QStringLiteral("a.b"), user_)), QByteArrayLiteral("a.b-bytes"));
    EXPECT_EQ(QDir(byteFolder()).entryList(QDir::Files).size(), ids.size() - 1);
}

TEST_F(MediaUploadJournalTest, AKeyOfTheWrongLengthIsReplacedAndItsRowsNoLongerOpen)
{
    record(job(QStringLiteral("sealed-with-old-key")), QByteArrayLiteral("old"));
    // One byte short of the 32 a key needs, though still valid Base64.
    keys_.values.insert(keyName(), QString::fromLatin1(QByteArray(31, 'k').toBase64()));
    // A new journal has not yet used the old key, so it has to read the stored one.
    journal_ = makeJournal();

    record(job(QStringLiteral("new")), QByteArrayLiteral("new"));
    EXPECT_EQ(QByteArray::fromBase64(keys_.values.value(keyName()).toLatin1()).size(), 32);
    // The row sealed with the old key is skipped without an error, and the new one loads normally.
    EXPECT_EQ(loadedIds(), QStringList{QStringLiteral("new")});
    EXPECT_EQ(awaitTask(journal_->readBytes(QStringLiteral("sealed-with-old-key"), user_)), std::nullopt);
    EXPECT_EQ(awaitTask(journal_->readBytes(QStringLiteral("new"), user_)), QByteArrayLiteral("new"));
}

TEST_F(MediaUploadJournalTest, TwoFirstWritesAtOnceShareOneKey)
{
    // The store now answers later, so the first write is still waiting for the key when the second
    // one begins.
    keys_.asynchronous = true;
    std::vector<QCoro::Task<Rejection>> writes;
    // A QCoro task starts running when it is called, so both writes are under way before either is
    // awaited.
    writes.push_back(journal_->upsert(job(QStringLiteral("first")), user_));
    writes.push_back(journal_->upsert(job(QStringLiteral("second")), user_));
    for (auto& write : writes)
        EXPECT_EQ(awaitTask(std::move(write)), Rejection::none);
    // A fresh journal reads the one stored key and opens both rows.
    journal_ = makeJournal();
    // Had each write made a key of its own, only one could have stayed in the store, and the other
    // row would not open here.
    EXPECT_EQ(loadedIds(), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}

TEST_F(MediaUploadJournalTest, ClearAccountForgetsOnlyThatAccount)
{
    const QString other = QStringLiteral("@binh:example.org");
    record(job(QStringLiteral("mine")), QByteArrayLiteral("mine"));
    ASSERT_EQ(awaitTask(journal_->upsert(job(QStringLiteral("theirs")), other)), Rejection::none);
    ASSERT_EQ(awaitTask(journal_->writeBytes(QStringLiteral("theirs"), QByteArrayLiteral("theirs"), other)),
              Rejection::none);

    awaitTask(journal_->clearAccount(user_));
    // With the key gone, a copy of the rows or files made earlier could no longer be opened with
    // what the store holds.
    EXPECT_FALSE(keys_.values.contains(keyName()));
    EXPECT_FALSE(QDir(byteFolder()).exists());
    EXPECT_TRUE(loadedIds().isEmpty());
    // The one row left is the other account's.
    EXPECT_EQ(count("SELECT COUNT(*) FROM media_upload_journal"), 1);
    EXPECT_EQ(awaitTask(journal_->readBytes(QStringLiteral("theirs"), other)), QByteArrayLiteral("theirs"));

    // A failing credential store does not keep the rows and files.
    record(job(QStringLiteral("again")), QByteArrayLiteral("again"));
    // The key cannot be removed this time, but the rows and files must still go.
    keys_.failRemoves = true;
    awaitTask(journal_->clearAccount(user_));
    EXPECT_FALSE(QDir(byteFolder()).exists());
    // Again only the other account's row remains.
    EXPECT_EQ(count("SELECT COUNT(*) FROM media_upload_journal"), 1);
}

TEST_F(MediaUploadJournalTest, WithoutADatabaseOrAKeyEveryWriteIsUnavailableAndSaysOnlyTheErrorType)
{
    DebugConsoleCapture console;
    // A key that cannot be read is different from one that is missing: the write is given up, and
    // no new key is put in its place.
    keys_.failReads = true;
    EXPECT_EQ(awaitTask(journal_->upsert(job(QStringLiteral("j")), user_)), Rejection::unavailable);
    EXPECT_TRUE(console.contains(QStringLiteral("⚠️ [MediaUploadJournal] Không mở được khoá journal: SecureStorageError")));
    keys_.failReads = false;
    keys_.failWrites = true;
    // Here the store can be read but a new key cannot be saved. Sealing with it would leave a row
    // that no later run could open.
    EXPECT_EQ(awaitTask(journal_->upsert(job(QStringLiteral("j")), user_)), Rejection::unavailable);
    keys_.failWrites = false;
    // Neither failed write left a row behind.
    EXPECT_EQ(count("SELECT COUNT(*) FROM media_upload_journal"), 0);

    // A documents "folder" that is a file: no database can be had.
    QTemporaryDir elsewhere;
    const QString notAFolder = elsewhere.filePath(QStringLiteral("file"));
    QFile(notAFolder).open(QIODevice::WriteOnly);
    MediaUploadJournal blocked([&] { return notAFolder; }, keys_, [this] { return now_; });
    // Writes report unavailable, while reads come back empty and the purge counts 0, so none of
    // the calls throws.
    EXPECT_EQ(awaitTask(blocked.upsert(job(QStringLiteral("j")), user_)), Rejection::unavailable);
    EXPECT_EQ(awaitTask(blocked.writeBytes(QStringLiteral("j"), QByteArrayLiteral("x"), user_)), Rejection::unavailable);
    EXPECT_EQ(awaitTask(blocked.readBytes(QStringLiteral("j"), user_)), std::nullopt);
    EXPECT_TRUE(awaitTask(blocked.loadResumable(user_)).isEmpty());
    EXPECT_EQ(awaitTask(blocked.purgeExpired()), 0);
    EXPECT_TRUE(console.contains(QStringLiteral("⚠️ [MediaUploadJournal] Không mở được journal: JournalFileError")));
    // The loop goes over all captured lines, so it covers the key failures as well as the folder
    // that could not be used.
    for (const QString& line : console.lines())
        EXPECT_FALSE(line.contains(QStringLiteral("refused")) || line.contains(notAFolder)) << line.toStdString();
}

TEST_F(MediaUploadJournalTest, TheInstanceKeepsTheSessionCoresPurgeWorking)
{
    // The instance opens under the app data folder on its first use and keeps
    // that database for the life of the process, so the folder does too.
    static const QTemporaryDir processData;
    // This has to come before the first use of instance() in the process, because the folder
    // chosen then is kept.
    qputenv("XDG_DATA_HOME", processData.path().toUtf8());
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Where the variable has no effect, the test stops here, before it could touch the user's real
    // data folder.
    ASSERT_TRUE(appData.startsWith(processData.path()));
    // The real time is used because the instance has no test clock. Eight days back is past the
    // limit of seven, yet the row is fresh by the old journal's own clock when it is written.
    now_ = QDateTime::currentDateTimeUtc().addDays(-8);
    MediaUploadJournal old([&] { return appData; }, keys_, [this] { return now_; });
    ASSERT_EQ(awaitTask(old.upsert(job(QStringLiteral("stale")), user_)), Rejection::none);

    EXPECT_EQ(awaitTask(MediaUploadJournal::instance().purgeExpired()), 1);
    // The old journal's clock still stands eight days back, so it would not regard the row as
    // expired. An empty list therefore means that the row was deleted and not just hidden.
    EXPECT_TRUE(awaitTask(old.loadResumable(user_)).isEmpty());
}

} // namespace
} // namespace tessaly::core
