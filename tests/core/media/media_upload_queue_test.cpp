/*
 * Runs a MediaUploadQueue over a journal on disk and a fake transport, and checks how jobs move
 * from queued through uploading and sending to an end stage. Enqueueing writes a job's row and
 * bytes to the journal, then the queue calls the fake's upload and send functions one job at a
 * time. Tests judge the outcome from the queue's snapshot, the snapshots it published, the calls
 * the fake recorded and the rows left in the database. A restart is played by disposing the queue,
 * building a new one on the same journal and calling restore. Calls held open by a test must be
 * released before a dispose can finish.
 */
#include "core/media/media_upload_errors.h"
#include "core/media/media_upload_queue.h"
#include "core/utils/debug_console.h"
#include "core/utils/shared_completion.h"
#include "tests/core/media/media_upload_journal_fixture.h"
#include "tests/support/await_task.h"
#include "tests/core/media/media_upload_queue_waits.h"

#include <QDir>
#include <QFile>

namespace tessaly::core {
namespace {

using Rejection = MediaUploadJournalRejection;
using Reason = MediaUploadFailureReason;
using Stage = MediaUploadStage;
using Snapshot = QList<MediaUploadJob>;
using testing::awaitTask;
using testing::jobIn;
using testing::jobInStage;
using testing::queueReaches;

// Upload and send functions that record their calls; each can be held
// until the test releases it, and can fail for chosen jobs.
struct FakeTransport {
    // Ids are noted on entry, before any hold or failure, so an attempt that fails still counts as
    // one upload.
    QStringList uploads;
    QStringList sends;
    QHash<QString, QByteArray> uploadedBytes;
    // Looked up by job id after the hold is released. Clearing the entry between attempts lets a
    // retry succeed.
    QHash<QString, MediaUploadFailure> uploadFailures;
    QHash<QString, MediaUploadFailure> sendFailures;
    // Shared by the uploads of one test and never reset, so waiting on it shows that the first
    // upload has begun, not a later one.
    std::shared_ptr<SharedCompletion> uploadEntered = std::make_shared<SharedCompletion>();
    // Null means uploads run straight through. Once completed it stays open, so later jobs pass
    // the same hold without waiting.
    std::shared_ptr<SharedCompletion> holdUpload;
    std::shared_ptr<SharedCompletion> sendEntered = std::make_shared<SharedCompletion>();
    std::shared_ptr<SharedCompletion> holdSend;

    // The returned coroutine lambda reaches this object through its closure, which is not copied
    // into the coroutine frame. Both this struct and the function object being called must
    // therefore outlive an upload that is suspended on the hold.
    MediaUploadQueue::UploadFunction upload()
    {
        return [this](MediaUploadJob job, QByteArray bytes, MediaUploadProgressCallback progress) -> QCoro::Task<QString> {
            uploads << job.id();
            uploadedBytes.insert(job.id(), bytes);
            // Integer half of the size: the 7 bytes of "a-bytes" report 3 sent out of 7.
            progress({.sentBytes = bytes.size() / 2, .totalBytes = bytes.size()});
            // Completed after the records and the progress call, so a test woken by it can already
            // read uploads and uploadedBytes.
            uploadEntered->complete();
            if (holdUpload)
                co_await SharedCompletion::wait(holdUpload);
            // Checked after the hold, so a test can keep an upload waiting and still have it fail
            // when released.
            if (uploadFailures.contains(job.id()))
                throw MediaUploadRejection(uploadFailures.value(job.id()));
            co_return QStringLiteral("mxc://example.org/") + job.id();
        };
    }

    // Same shape as upload(), without bytes or progress.
    MediaUploadQueue::SendFunction send()
    {
        return [this](MediaUploadJob job, QString uri) -> QCoro::Task<QString> {
            sends << job.id() + u' ' + uri;
            sendEntered->complete();
            if (holdSend)
                co_await SharedCompletion::wait(holdSend);
            if (sendFailures.contains(job.id()))
                throw MediaUploadRejection(sendFailures.value(job.id()));
            co_return QStringLiteral("$event-") + job.id();
        };
    }
};

class MediaUploadQueueTest : public MediaUploadJournalFixture {
protected:
    // Takes the journal as a parameter so a test can restart on the same one or swap in one that
    // cannot store. Queues built here share the fake transport and published_, so the records of
    // one test run on across a restart.
    std::unique_ptr<MediaUploadQueue> makeQueue(MediaUploadJournal& journal)
    {
        auto queue = std::make_unique<MediaUploadQueue>(journal, transport_.upload(), transport_.send(), user_);
        QObject::connect(queue.get(), &MediaUploadQueue::jobs, [this](const Snapshot& s) { published_ << s; });
        return queue;
    }

    // Dispose waits for a running call, so a hold that is still closed would keep the teardown
    // from ending. Tests may have released the hold or disposed the queue already, so both steps
    // have to bear being repeated.
    ~MediaUploadQueueTest() override
    {
        for (const auto& release : {transport_.holdUpload, transport_.holdSend})
            if (release)
                release->complete();
        awaitTask(queue_->dispose());
    }

    // Different for each id, so a mix-up of two jobs' bytes would show in uploadedBytes.
    static QByteArray bytesOf(const QString& id) { return id.toUtf8() + QByteArrayLiteral("-bytes"); }

    // The size has to match bytesOf(id) exactly, since enqueue throws on a mismatch.
    MediaUploadJob newJob(const QString& id) const { return job(id, bytesOf(id).size()); }

    // The result tells what the journal did with the job, not whether it runs: a job answered with
    // unavailable still runs from memory.
    Rejection enqueue(const QString& id) { return awaitTask(queue_->enqueue(newJob(id), bytesOf(id))); }

    bool reaches(const QString& id, Stage stage)
    {
        const std::function<bool(const Snapshot&)> done = jobInStage(id, stage);
        return awaitTask(queueReaches(queue_.get(), done));
    }

    // Disposes while a held call runs, and lets the call go on once dispose waits for it.
    void disposeReleasing(const std::shared_ptr<SharedCompletion>& hold)
    {
        // The order matters. The task starts when it is created, so the queue is already closing
        // when the held call returns; released first, the job could move on to its next step.
        auto closing = queue_->dispose();
        hold->complete();
        awaitTask(std::move(closing));
    }

    // Counts in the table by id alone, for any user and any stage.
    qint64 rowsOf(const QString& id) const
    {
        return count("SELECT COUNT(*) FROM media_upload_journal WHERE id = '" + id.toStdString() + "'");
    }

    // Members are built in this order: makeQueue needs the transport and the journal ready when
    // queue_ is initialised.
    FakeTransport transport_;
    std::unique_ptr<MediaUploadJournal> journal_ = makeJournal();
    std::unique_ptr<MediaUploadQueue> queue_ = makeQueue(*journal_);
    QList<Snapshot> published_;
};

TEST_F(MediaUploadQueueTest, AJobIsUploadedThenSentAndLeavesTheJournal)
{
    EXPECT_EQ(enqueue(QStringLiteral("a")), Rejection::none);
    ASSERT_TRUE(reaches(QStringLiteral("a"), Stage::sent));
    const MediaUploadJob sent = *jobIn(queue_->snapshot(), QStringLiteral("a"));
    EXPECT_EQ(sent.eventId(), QStringLiteral("$event-a"));
    EXPECT_EQ(sent.uploadedUri(), QStringLiteral("mxc://example.org/a"));
    EXPECT_EQ(transport_.uploadedBytes.value(QStringLiteral("a")), bytesOf(QStringLiteral("a")));
    EXPECT_EQ(transport_.sends, QStringList{QStringLiteral("a mxc://example.org/a")});
    // A sent job must leave neither a row nor a byte file behind, or a later restore could pick it
    // up again.
    EXPECT_EQ(rowsOf(QStringLiteral("a")), 0);
    EXPECT_TRUE(QDir(folder() + QStringLiteral("/veska_media_upload_temp/") + MediaUploadJournal::userKeyOf(user_))
                    .entryList(QDir::Files)
                    .isEmpty());

    // Every step was published, progress included.
    QList<Stage> stages;
    // Progress publishes the same stage more than once, so only changes of stage are kept: queued,
    // uploading, uploading, sending becomes queued, uploading, sending.
    for (const Snapshot& snapshot : published_) {
        const auto job = jobIn(snapshot, QStringLiteral("a"));
        if (job && (stages.isEmpty() || stages.last() != job->stage()))
            stages << job->stage();
    }
    EXPECT_EQ(stages, (QList<Stage>{Stage::queued, Stage::uploading, Stage::sending, Stage::sent}));
    const bool sawHalfway = std::any_of(published_.cbegin(), published_.cend(), [](const Snapshot& s) {
        const auto job = jobIn(s, QStringLiteral("a"));
        return job && job->progress().sentBytes == bytesOf(QStringLiteral("a")).size() / 2;
    });
    EXPECT_TRUE(sawHalfway);
}

TEST_F(MediaUploadQueueTest, BytesThatAreNotTheJobsSizeAreRefusedAndNothingIsRecorded)
{
    // Caught by hand rather than with a macro so that the error's fields can be read. ADD_FAILURE
    // covers the case where nothing is thrown.
    try {
        awaitTask(queue_->enqueue(job(QStringLiteral("a"), 10), QByteArrayLiteral("four")));
        ADD_FAILURE();
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.name(), QStringLiteral("job.sizeBytes"));
        EXPECT_EQ(error.invalidValue(), 10);
        EXPECT_EQ(error.message(), QStringLiteral("Không khớp số byte thật (4) của công việc a"));
    }
    EXPECT_TRUE(queue_->snapshot().isEmpty());
    // The size check comes before any journal access: not even the database file has been created.
    EXPECT_FALSE(QFile::exists(databasePath()));
}

TEST_F(MediaUploadQueueTest, FiftyFailedJobsLeaveNoRoomForAnother)
{
    // Rows f0 to f49 are written through the journal, behind the queue's back, so the snapshot
    // stays empty. Failed jobs count towards the limit, and the 51st job is refused without being
    // run or published.
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(awaitTask(journal_->upsert(job(QStringLiteral("f%1").arg(i)).markFailed({Reason::network}), user_)),
                  Rejection::none);
    EXPECT_EQ(enqueue(QStringLiteral("new")), Rejection::tooManyJobs);
    EXPECT_TRUE(queue_->snapshot().isEmpty());
    EXPECT_TRUE(published_.isEmpty());
    EXPECT_TRUE(transport_.uploads.isEmpty());
}

TEST_F(MediaUploadQueueTest, BytesOverTheBudgetTakeTheirJustWrittenRowWithThem)
{
    ASSERT_EQ(awaitTask(journal_->upsert(job(QStringLiteral("stored")), user_)), Rejection::none);
    ASSERT_EQ(awaitTask(journal_->writeBytes(QStringLiteral("stored"), QByteArrayLiteral("x"), user_)), Rejection::none);
    // Only one byte was really stored. The row is made to claim 262144000 bytes (250 × 1024 ×
    // 1024), so the 10 bytes of "full-bytes" no longer fit.
    execute("UPDATE media_upload_journal SET bytes_length = 262144000 WHERE id = 'stored'");
    EXPECT_EQ(enqueue(QStringLiteral("full")), Rejection::storageFull);
    // The row is written before the bytes, so a refusal of the bytes has to take the row back.
    // Left behind, it would be a job without a source.
    EXPECT_EQ(rowsOf(QStringLiteral("full")), 0);

    // 15 bytes less than the 262144000 above. The stored row still fills the budget, yet the
    // answer is tooLarge and not storageFull, so the limit on a single job is the one reported.
    const QByteArray huge(262'143'985, '\0');
    EXPECT_EQ(awaitTask(queue_->enqueue(job(QStringLiteral("huge"), huge.size()), huge)), Rejection::tooLarge);
    EXPECT_EQ(rowsOf(QStringLiteral("huge")), 0);
    EXPECT_TRUE(queue_->snapshot().isEmpty());
}

TEST_F(MediaUploadQueueTest, WithoutAJournalTheJobRunsFromMemoryAndIsGoneAfterARestart)
{
    QTemporaryDir elsewhere;
    const QString notAFolder = elsewhere.filePath(QStringLiteral("file"));
    // Opening for writing creates an empty file. A journal given a file as its folder can store
    // neither rows nor bytes.
    QFile(notAFolder).open(QIODevice::WriteOnly);
    MediaUploadJournal broken([&] { return notAFolder; }, keys_, [this] { return now_; });
    awaitTask(queue_->dispose());
    queue_ = makeQueue(broken);

    // The rejection is a notice here, not a refusal: the job is still uploaded and sent.
    EXPECT_EQ(enqueue(QStringLiteral("a")), Rejection::unavailable);
    ASSERT_TRUE(reaches(QStringLiteral("a"), Stage::sent));
    EXPECT_EQ(transport_.uploadedBytes.value(QStringLiteral("a")), bytesOf(QStringLiteral("a")));

    // With no row written, the new queue has nothing to restore.
    awaitTask(queue_->dispose());
    queue_ = makeQueue(broken);
    awaitTask(queue_->restore());
    EXPECT_TRUE(queue_->snapshot().isEmpty());
}

TEST_F(MediaUploadQueueTest, BytesKeptOnlyInMemoryAreGoneAfterARestart)
{
    // A file where the byte folder should be: rows can be written, bytes cannot.
    QFile(folder() + QStringLiteral("/veska_media_upload_temp")).open(QIODevice::WriteOnly);
    transport_.holdUpload = std::make_shared<SharedCompletion>();
    // Unavailable covers this half-way case too: the row is written and only the bytes are
    // missing, as the row counts below show.
    EXPECT_EQ(enqueue(QStringLiteral("running")), Rejection::unavailable);
    EXPECT_EQ(enqueue(QStringLiteral("waiting")), Rejection::unavailable);
    awaitTask(SharedCompletion::wait(transport_.uploadEntered));

    // Closing the queue ends the running job; the waiting one keeps its row.
    disposeReleasing(transport_.holdUpload);
    // The held upload succeeds during dispose, but the job ends there: its row goes and no message
    // is sent.
    EXPECT_EQ(rowsOf(QStringLiteral("running")), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("waiting")), 1);
    EXPECT_TRUE(transport_.sends.isEmpty());

    transport_.holdUpload.reset();
    queue_ = makeQueue(*journal_);
    awaitTask(queue_->restore());
    // The row came back without its bytes, so the job fails before the upload function is called.
    // That is why uploads below still lists just "running".
    ASSERT_TRUE(reaches(QStringLiteral("waiting"), Stage::failed));
    EXPECT_EQ(jobIn(queue_->snapshot(), QStringLiteral("waiting"))->failure(),
              (MediaUploadFailure{Reason::sourceUnavailable, QStringLiteral("Tệp đã hết hạn, hãy chọn lại")}));
    EXPECT_EQ(transport_.uploads, QStringList{QStringLiteral("running")});
}

TEST_F(MediaUploadQueueTest, JobsRunOneAfterAnotherAndAFailureDoesNotBlockTheNext)
{
    DebugConsoleCapture console;
    transport_.uploadFailures.insert(QStringLiteral("first"), {Reason::network, QStringLiteral("socket")});
    transport_.holdUpload = std::make_shared<SharedCompletion>();
    enqueue(QStringLiteral("first"));
    enqueue(QStringLiteral("second"));
    awaitTask(SharedCompletion::wait(transport_.uploadEntered));
    // While the first upload is held the second must not start, which shows that jobs do not
    // overlap.
    EXPECT_EQ(transport_.uploads, QStringList{QStringLiteral("first")});
    EXPECT_EQ(jobIn(queue_->snapshot(), QStringLiteral("second"))->stage(), Stage::queued);
    transport_.holdUpload->complete();

    ASSERT_TRUE(reaches(QStringLiteral("second"), Stage::sent));
    EXPECT_EQ(transport_.uploads, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    const MediaUploadJob failed = *jobIn(queue_->snapshot(), QStringLiteral("first"));
    EXPECT_EQ(failed.stage(), Stage::failed);
    EXPECT_EQ(failed.failure(), (MediaUploadFailure{Reason::network, QStringLiteral("socket")}));
    EXPECT_TRUE(console.contains(QStringLiteral("⚠️ [MediaUploadQueue] first hỏng ở uploading: network")));
    // The failure is in the journal for the next run of the app.
    const QList<MediaUploadJob> stored = awaitTask(journal_->loadResumable(user_));
    // Only the failed job is left, since the second one's row went when it was sent. The failure
    // is read back with its detail text "socket".
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().failure(), failed.failure());
}

TEST_F(MediaUploadQueueTest, AJobCanceledWhileItUploadsEndsCanceledEvenThoughTheUploadCompletes)
{
    transport_.holdUpload = std::make_shared<SharedCompletion>();
    enqueue(QStringLiteral("a"));
    awaitTask(SharedCompletion::wait(transport_.uploadEntered));
    // Returns while the upload is still held, so cancel does not wait for the running call. The
    // row is gone at once.
    awaitTask(queue_->cancel(QStringLiteral("a")));
    EXPECT_EQ(jobIn(queue_->snapshot(), QStringLiteral("a"))->stage(), Stage::canceled);
    EXPECT_EQ(rowsOf(QStringLiteral("a")), 0);

    transport_.holdUpload->complete();
    // Job b acts as a marker. Jobs run one at a time, so once b is sent the late result of a has
    // been dealt with, and it must have caused neither a send nor a new row.
    enqueue(QStringLiteral("b"));
    ASSERT_TRUE(reaches(QStringLiteral("b"), Stage::sent));
    EXPECT_EQ(jobIn(queue_->snapshot(), QStringLiteral("a"))->stage(), Stage::canceled);
    EXPECT_EQ(transport_.sends, QStringList{QStringLiteral("b mxc://example.org/b")});
    EXPECT_EQ(rowsOf(QStringLiteral("a")), 0);
}

TEST_F(MediaUploadQueueTest, AJobWhoseMessageIsOnItsWayCannotBeCanceled)
{
    transport_.holdSend = std::make_shared<SharedCompletion>();
    enqueue(QStringLiteral("a"));
    awaitTask(SharedCompletion::wait(transport_.sendEntered));
    awaitTask(queue_->cancel(QStringLiteral("a")));
    // Once sending has begun the message may already have reached the server, so cancel leaves the
    // job alone and it ends as sent.
    EXPECT_EQ(jobIn(queue_->snapshot(), QStringLiteral("a"))->stage(), Stage::sending);
    transport_.holdSend->complete();
    ASSERT_TRUE(reaches(QStringLiteral("a"), Stage::sent));
}

TEST_F(MediaUploadQueueTest, CancelingAWaitingOrFailedJobRemovesItFromTheJournal)
{
    transport_.uploadFailures.insert(QStringLiteral("failing"), {Reason::serverRejected, QStringLiteral("M_FORBIDDEN (403)")});
    enqueue(QStringLiteral("failing"));
    ASSERT_TRUE(reaches(QStringLiteral("failing"), Stage::failed));
    // A failed job keeps its row, so it can be retried after a restart. Canceling it is what
    // removes the row.
    EXPECT_EQ(rowsOf(QStringLiteral("failing")), 1);
    awaitTask(queue_->cancel(QStringLiteral("failing")));
    EXPECT_EQ(jobIn(queue_->snapshot(), QStringLiteral("failing"))->stage(), Stage::canceled);
    EXPECT_EQ(rowsOf(QStringLiteral("failing")), 0);
    // A finished job stays as it is.
    awaitTask(queue_->cancel(QStringLiteral("failing")));
    awaitTask(queue_->cancel(QStringLiteral("unknown")));
    // Neither canceling twice nor canceling an unknown id throws or adds an entry.
    EXPECT_EQ(queue_->snapshot().size(), 1);
}

TEST_F(MediaUploadQueueTest, OnlyFailuresThatAnotherAttemptCouldMendAreRetried)
{
    const std::pair<const char*, Reason> cases[] = {
        {"gone", Reason::sourceUnavailable}, {"big", Reason::tooLarge}, {"type", Reason::unsupportedType},
        {"net", Reason::network},            {"key", Reason::encryptionFailed}, {"server", Reason::serverRejected},
        {"odd", Reason::unknown},
    };
    for (const auto& [id, reason] : cases) {
        transport_.uploadFailures.insert(QString::fromUtf8(id), {reason, std::nullopt});
        enqueue(QString::fromUtf8(id));
    }
    // all_of is true for an empty list as well, so this wait relies on the enqueue calls above
    // having returned first.
    const std::function<bool(const Snapshot&)> allFailed = [](const Snapshot& jobs) {
        return std::all_of(jobs.cbegin(), jobs.cend(), [](const auto& j) { return j.stage() == Stage::failed; });
    };
    ASSERT_TRUE(awaitTask(queueReaches(queue_.get(), allFailed)));
    // From here an upload would succeed. A job that is still failed afterwards was turned down by
    // retry and did not fail a second time.
    transport_.uploadFailures.clear();
    for (const auto& [id, reason] : cases)
        awaitTask(queue_->retry(QString::fromUtf8(id)));
    // "odd" is retried last and jobs run in turn, so when it is sent the other retries are over.
    ASSERT_TRUE(reaches(QStringLiteral("odd"), Stage::sent));
    for (const auto& [id, reason] : cases) {
        const MediaUploadJob job = *jobIn(queue_->snapshot(), QString::fromUtf8(id));
        const bool retryable = reason != Reason::sourceUnavailable && reason != Reason::tooLarge
            && reason != Reason::unsupportedType;
        EXPECT_EQ(job.stage(), retryable ? Stage::sent : Stage::failed) << id;
        EXPECT_EQ(job.attempt(), retryable ? 1 : 0) << id;
        // Two uploads mean the first try and one retry; one upload means that retry did nothing.
        // The attempt number starts at 0 and goes up with an accepted retry.
        EXPECT_EQ(transport_.uploads.count(QString::fromUtf8(id)), retryable ? 2 : 1) << id;
    }
}

TEST_F(MediaUploadQueueTest, RetryAfterAFailedSendSendsAgainWithoutUploadingAgain)
{
    transport_.sendFailures.insert(QStringLiteral("a"), {Reason::network});
    enqueue(QStringLiteral("a"));
    ASSERT_TRUE(reaches(QStringLiteral("a"), Stage::failed));
    transport_.sendFailures.clear();
    awaitTask(queue_->retry(QStringLiteral("a")));
    ASSERT_TRUE(reaches(QStringLiteral("a"), Stage::sent));
    // The failed job keeps the address its upload returned, so the retry goes straight to sending:
    // one upload, two sends.
    EXPECT_EQ(transport_.uploads, QStringList{QStringLiteral("a")});
    EXPECT_EQ(transport_.sends.size(), 2);
    EXPECT_EQ(jobIn(queue_->snapshot(), QStringLiteral("a"))->attempt(), 1);
}

TEST_F(MediaUploadQueueTest, TheSnapshotKeepsTheTwentyMostRecentFinishedJobs)
{
    // Ids are padded to two digits, j00 to j24. Of 25 finished jobs the oldest five, j00 to j04,
    // drop out, and j05 to j24 stay in order.
    for (int i = 0; i < 25; ++i)
        enqueue(QStringLiteral("j%1").arg(i, 2, 10, QLatin1Char('0')));
    ASSERT_TRUE(reaches(QStringLiteral("j24"), Stage::sent));
    QStringList ids;
    for (const MediaUploadJob& job : queue_->snapshot())
        ids << job.id();
    QStringList expected;
    for (int i = 5; i < 25; ++i)
        expected << QStringLiteral("j%1").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(ids, expected);
}

TEST_F(MediaUploadQueueTest, ARestartResumesEachJobFromWhereTheJournalLeftIt)
{
    const QString uri = QStringLiteral("mxc://example.org/kept");
    // Creation times from 10 to 7 seconds before now, one second apart, so the restored jobs have
    // a definite order to run in.
    const auto at = [&](int s) { return now_.addSecs(s - 10); };
    const QByteArray sealedBytes = QByteArrayLiteral("sealed bytes");
    // ASSERT macros return from the function they stand in, so a failure here ends this lambda and
    // not the test.
    const auto write = [&](const MediaUploadJob& job, const QByteArray& bytes) {
        ASSERT_EQ(awaitTask(journal_->upsert(job, user_)), Rejection::none);
        if (!bytes.isEmpty()) {
            ASSERT_EQ(awaitTask(journal_->writeBytes(job.id(), bytes, user_)), Rejection::none);
        }
    };
    write(job(QStringLiteral("queued"), sealedBytes.size(), at(0)), sealedBytes);
    write(job(QStringLiteral("uploading"), sealedBytes.size(), at(1)).startUploading(), sealedBytes);
    // No bytes are stored for this job: its upload is done and the address is all that sending
    // needs.
    write(job(QStringLiteral("sending"), sealedBytes.size(), at(2)).startUploading().startSending(uri), {});
    write(job(QStringLiteral("failed"), sealedBytes.size(), at(3)).markFailed({Reason::serverRejected}), sealedBytes);

    awaitTask(queue_->restore());
    ASSERT_TRUE(reaches(QStringLiteral("sending"), Stage::sent));
    ASSERT_TRUE(reaches(QStringLiteral("uploading"), Stage::sent));
    // An interrupted upload starts over from the stored bytes, while the job that was already
    // sending is not uploaded again.
    EXPECT_EQ(transport_.uploads, (QStringList{QStringLiteral("queued"), QStringLiteral("uploading")}));
    EXPECT_EQ(transport_.uploadedBytes.value(QStringLiteral("uploading")), sealedBytes);
    EXPECT_EQ(transport_.sends, (QStringList{QStringLiteral("queued mxc://example.org/queued"),
                                              QStringLiteral("uploading mxc://example.org/uploading"),
                                              QStringLiteral("sending ") + uri}));
    EXPECT_EQ(jobIn(queue_->snapshot(), QStringLiteral("failed"))->stage(), Stage::failed);
    // The one row left belongs to the failed job, which restore lists but does not run.
    EXPECT_EQ(count("SELECT COUNT(*) FROM media_upload_journal"), 1);

    // A second restore adds nothing that is already listed.
    awaitTask(queue_->restore());
    EXPECT_EQ(queue_->snapshot().size(), 4);
}

TEST_F(MediaUploadQueueTest, RestoreAfterEnqueueDoesNotDuplicateAJob)
{
    // The hold keeps the job unfinished and its row in the journal, so restore does meet an id
    // that the queue already has.
    transport_.holdUpload = std::make_shared<SharedCompletion>();
    enqueue(QStringLiteral("a"));
    awaitTask(queue_->restore());
    EXPECT_EQ(queue_->snapshot().size(), 1);
}

TEST_F(MediaUploadQueueTest, DisposeWaitsForAMessageOnItsWayAndThenClosesTheQueue)
{
    transport_.holdSend = std::make_shared<SharedCompletion>();
    enqueue(QStringLiteral("sending"));
    enqueue(QStringLiteral("waiting"));
    awaitTask(SharedCompletion::wait(transport_.sendEntered));
    disposeReleasing(transport_.holdSend);
    // The message on its way is allowed to finish and its row is removed. The waiting job is not
    // started and keeps its row for the next run.
    EXPECT_EQ(rowsOf(QStringLiteral("sending")), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("waiting")), 1);
    EXPECT_EQ(transport_.sends.size(), 1);
    EXPECT_TRUE(queue_->snapshot().isEmpty());

    const qsizetype publishedBefore = published_.size();
    // After dispose, calls return without throwing but change nothing: no row, no snapshot entry,
    // no published signal. In particular cancel must not delete the waiting job's row.
    EXPECT_EQ(enqueue(QStringLiteral("late")), Rejection::queueClosed);
    awaitTask(queue_->restore());
    awaitTask(queue_->cancel(QStringLiteral("waiting")));
    awaitTask(queue_->retry(QStringLiteral("waiting")));
    EXPECT_TRUE(queue_->snapshot().isEmpty());
    EXPECT_EQ(published_.size(), publishedBefore);
    EXPECT_EQ(rowsOf(QStringLiteral("waiting")), 1);
    EXPECT_EQ(rowsOf(QStringLiteral("late")), 0);
}

TEST_F(MediaUploadQueueTest, DisposeWaitsForCallsStillReadingTheJournalSoTheQueueCanBeDeletedAfterIt)
{
    // Makes the key lookup finish later, so restore and enqueue are both suspended when dispose is
    // called. With immediate keys the two isReady checks below would not hold.
    keys_.asynchronous = true;
    auto restoring = queue_->restore();
    auto enqueuing = queue_->enqueue(newJob(QStringLiteral("late")), bytesOf(QStringLiteral("late")));
    auto closing = queue_->dispose();
    ASSERT_FALSE(restoring.isReady());
    ASSERT_FALSE(enqueuing.isReady());
    awaitTask(std::move(closing));
    // Dispose has waited for both calls, so no coroutine is left that could touch the queue after
    // it is deleted.
    EXPECT_TRUE(restoring.isReady());
    EXPECT_TRUE(enqueuing.isReady());
    // Unlike a job that was already waiting, one whose enqueue was still under way at closing time
    // leaves no row.
    EXPECT_EQ(rowsOf(QStringLiteral("late")), 0) << "a job the closing queue took is not left in the journal";
}

} // namespace
} // namespace tessaly::core
