/*
 * Checks how a picked attachment becomes an upload job of a thread, and how the thread's
 * controller mirrors the upload queue. The fixture runs a real queue and journal, but its upload
 * waits on a completion the test holds, so jobs stay pending until the test releases them. The
 * controller reaches the session state and the queue through callbacks that read fixture members,
 * which lets a test end the session or swap the queue under it. It follows a new queue only after
 * attach is called again.
 */
#include "core/media/media_upload_journal.h"
#include "core/media/media_upload_queue.h"
#include "core/utils/shared_completion.h"
#include "features/chat/threads/thread_media_attachment.h"
#include "features/chat/threads/thread_pending_media_controller.h"
#include "tests/core/media/media_upload_journal_fixture.h"
#include "tests/core/media/media_upload_queue_waits.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

using core::MediaUploadFailureReason;
using core::MediaUploadJob;
using core::MediaUploadJournal;
using core::MediaUploadJournalFixture;
using core::MediaUploadJournalRejection;
using core::MediaUploadKind;
using core::MediaUploadProgressCallback;
using core::MediaUploadQueue;
using core::MediaUploadRejection;
using core::PendingMediaMessage;
using core::SharedCompletion;
using testing::awaitTask;
using Rejection = MediaUploadJournalRejection;
using Stage = core::MediaUploadStage;

const QString kSecretRoom = QStringLiteral("!secret-room:example.org");
const QString kRoot = QStringLiteral("$thread-root");

// The type is left undeclared, so it is resolved from the .jpg name and the attachment counts as
// an image, which the preview tests depend on.
ThreadMediaAttachment picture(qsizetype size = 16)
{
    return {QByteArray(size, 'p'), QStringLiteral("anh.jpg"), std::nullopt};
}

// A declared type is needed where the name has no extension, as with "ghi-am"; the others are
// resolved from the extension, whose case does not matter.
TEST(ThreadMediaAttachmentTest, TheKindFollowsTheResolvedMimeType)
{
    const struct {
        ThreadMediaAttachment attachment;
        const char* mimeType;
        MediaUploadKind kind;
    } cases[] = {
        {{QByteArray("x"), QStringLiteral("anh.JPG"), std::nullopt}, "image/jpeg", MediaUploadKind::image},
        {{QByteArray("x"), QStringLiteral("clip.mp4"), std::nullopt}, "video/mp4", MediaUploadKind::video},
        {{QByteArray("x"), QStringLiteral("ghi-am"), QStringLiteral("audio/ogg")}, "audio/ogg", MediaUploadKind::audio},
        {{QByteArray("x"), QStringLiteral("bao-cao.pdf"), std::nullopt}, "application/pdf", MediaUploadKind::file},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.attachment.resolvedMimeType(), QString::fromLatin1(c.mimeType)) << c.mimeType;
        EXPECT_EQ(c.attachment.kind(), c.kind) << c.mimeType;
        EXPECT_EQ(c.attachment.isImage(), c.kind == MediaUploadKind::image) << c.mimeType;
    }
    EXPECT_EQ(picture(3).toString(), QStringLiteral("ThreadMediaAttachment(kind: image, bytes: 3)"));
}

TEST(ThreadMediaAttachmentTest, TheJobBelongsToTheThreadAndABlankCaptionIsNone)
{
    const QDateTime at = QDateTime::currentDateTimeUtc();
    // Height and width are far apart in the argument list: the third argument, 600, is the height
    // and the last, 800, the width. Both are optional numbers, so swapping them would still
    // compile.
    const MediaUploadJob job = picture(5).toJob(QStringLiteral("  chú thích \n"), at, 600, QStringLiteral("thread_1_0"),
                                                kSecretRoom, kRoot, 800);
    EXPECT_EQ(job.id(), QStringLiteral("thread_1_0"));
    EXPECT_EQ(job.roomId(), kSecretRoom);
    EXPECT_EQ(job.threadRootId(), kRoot);
    EXPECT_EQ(job.kind(), MediaUploadKind::image);
    EXPECT_EQ(job.fileName(), QStringLiteral("anh.jpg"));
    EXPECT_EQ(job.mimeType(), QStringLiteral("image/jpeg"));
    EXPECT_EQ(job.sizeBytes(), 5);
    EXPECT_EQ(job.width(), 800);
    EXPECT_EQ(job.height(), 600);
    EXPECT_EQ(job.createdAt(), at);
    EXPECT_EQ(job.caption(), QStringLiteral("chú thích"));
    EXPECT_EQ(job.stage(), Stage::queued);

    // A caption of only spaces and tabs is empty once trimmed and becomes no caption at all,
    // rather than an empty one.
    const MediaUploadJob blank = picture(5).toJob(QStringLiteral(" \t "), at, std::nullopt, QStringLiteral("j"), kSecretRoom,
                                                  kRoot, std::nullopt);
    EXPECT_FALSE(blank.caption());
}

// A queue over a journal of its own whose uploads wait until the test lets
// them go; the jobs named in failNext fail once with a network error.
class ThreadPendingMediaTest : public MediaUploadJournalFixture {
protected:
    // The journal comes first because the queue is built on a reference to it, and the queue
    // before attach, because attach binds to whatever currentQueue_ holds at that moment.
    void SetUp() override
    {
        journal_ = makeJournal();
        queue_ = makeQueue();
        controller_ = std::make_unique<ThreadPendingMediaController>(
            [this] { return sessionCurrent_; }, [this] { return currentQueue_; }, kSecretRoom, kRoot);
        controller_->attach();
    }
    void TearDown() override
    {
        // The controller goes first, while the queue it is bound to still exists. The release is
        // completed before the queue is disposed, so that no upload is left suspended on it.
        controller_.reset();
        release_->complete();
        if (queue_)
            awaitTask(queue_->dispose());
    }

    std::unique_ptr<MediaUploadQueue> makeQueue()
    {
        MediaUploadQueue::UploadFunction upload = [this](MediaUploadJob job, QByteArray,
                                                         MediaUploadProgressCallback) -> QCoro::Task<QString> {
            // The local copy keeps this completion alive and tied to the upload even if the test
            // puts a new one in release_ while the upload waits.
            const std::shared_ptr<SharedCompletion> release = release_;
            co_await SharedCompletion::wait(release);
            // Looked up after the wait, so a test can still name a job that is already uploading.
            // The name is taken out when it matches, so the next attempt at the same job succeeds.
            if (failNext_.removeOne(job.id()))
                throw MediaUploadRejection(MediaUploadFailureReason::network);
            co_return QStringLiteral("mxc://example.org/") + job.id();
        };
        MediaUploadQueue::SendFunction send = [](MediaUploadJob job, QString) -> QCoro::Task<QString> {
            co_return QStringLiteral("$sent-") + job.id();
        };
        auto queue = std::make_unique<MediaUploadQueue>(*journal_, std::move(upload), std::move(send), user_);
        // The controller's callback sees the new queue from here on, but the controller is not
        // bound to it until attach is called.
        currentQueue_ = queue.get();
        return queue;
    }

    // Returns the id of the last job in the list, whatever the result was. After a refusal that is
    // an older job's id, or an empty string if the list is empty.
    QString enqueue(const ThreadMediaAttachment& attachment, Rejection expected = Rejection::none)
    {
        const Rejection result =
            awaitTask(controller_->enqueue(attachment, QStringLiteral("ảnh"), std::nullopt, std::nullopt));
        EXPECT_EQ(result, expected);
        return controller_->pending().empty() ? QString() : controller_->pending().back().job().id();
    }

    QStringList pendingIds() const
    {
        QStringList ids;
        for (const PendingMediaMessage& message : controller_->pending())
            ids << message.job().id();
        return ids;
    }

    std::optional<Stage> stageOf(const QString& jobId) const
    {
        for (const PendingMediaMessage& message : controller_->pending())
            if (message.job().id() == jobId)
                return message.job().stage();
        return std::nullopt;
    }

    // Waits for the controller's changes until the condition holds.
    bool pendingReaches(const std::function<bool()>& done)
    {
        return testing::waitUntil(controller_.get(), &ThreadPendingMediaController::pendingChanged, done);
    }

    // Declared before the queue so that it is destroyed after it, since the queue holds a
    // reference to it.
    std::unique_ptr<MediaUploadJournal> journal_;
    std::unique_ptr<MediaUploadQueue> queue_;
    MediaUploadQueue* currentQueue_ = nullptr;
    bool sessionCurrent_ = true;
    // One completion serves all uploads started while it is in place, and it stays open once
    // completed, so a later retry passes straight through.
    std::shared_ptr<SharedCompletion> release_ = std::make_shared<SharedCompletion>();
    QStringList failNext_;
    std::unique_ptr<ThreadPendingMediaController> controller_;
};

TEST_F(ThreadPendingMediaTest, TheControllerShowsItsThreadsJobsUntilTheyAreSent)
{
    const QString jobId = enqueue(picture());
    ASSERT_TRUE(jobId.startsWith(QStringLiteral("thread_")));
    EXPECT_TRUE(controller_->hasPending());
    EXPECT_TRUE(controller_->isBoundToCurrentQueue());
    EXPECT_EQ(controller_->previewBytesFor(jobId), picture().bytes);

    // The room's own jobs and other threads' stay out of this thread.
    ASSERT_EQ(awaitTask(queue_->enqueue(MediaUploadJob::queued({.id = QStringLiteral("room-level"),
                                                                .roomId = kSecretRoom,
                                                                .fileName = QStringLiteral("a.txt"),
                                                                .sizeBytes = 1,
                                                                .createdAt = now_}),
                                        QByteArray("a"))),
              Rejection::none);
    // The other job has no thread root, so it is in the same queue and room and still does not
    // show up here.
    EXPECT_EQ(pendingIds(), QStringList{jobId});

    release_->complete();
    ASSERT_TRUE(pendingReaches([&] { return !controller_->hasPending(); }));
    EXPECT_FALSE(controller_->previewBytesFor(jobId)) << "a sent job's preview is dropped";
}

// Both jobs are held at the release, so the cancel meets a job that cannot have finished. The
// failure is then set up before the release is completed, and the retry passes because the first
// attempt used up the entry in failNext_.
TEST_F(ThreadPendingMediaTest, CancelAndRetryGoToTheQueue)
{
    const QString running = enqueue(picture());
    const QString waiting = enqueue(picture());
    ASSERT_EQ(pendingIds(), (QStringList{running, waiting}));
    awaitTask(controller_->cancel(waiting));
    EXPECT_EQ(pendingIds(), QStringList{running});

    failNext_ << running;
    release_->complete();
    ASSERT_TRUE(pendingReaches([&] { return stageOf(running) == Stage::failed; }));
    EXPECT_EQ(controller_->pending().front().statusText(), QStringLiteral("Mất kết nối, hãy thử lại"));
    EXPECT_TRUE(controller_->previewBytesFor(running)) << "a failed job keeps its preview";

    awaitTask(controller_->retry(running));
    ASSERT_TRUE(pendingReaches([&] { return !controller_->hasPending(); }));
}

// The large picture and the PDF are listed as pending but take none of the preview places, so
// twelve of the thirteen small pictures that follow still get one. The release is not completed
// during the test, so no place is freed by a job being sent.
TEST_F(ThreadPendingMediaTest, OnlySmallPicturesWithinTheCountKeepAPreview)
{
    const QString large = enqueue(picture(3'000'000));
    EXPECT_TRUE(stageOf(large));
    EXPECT_FALSE(controller_->previewBytesFor(large));
    const QString file = enqueue({QByteArray("pdf"), QStringLiteral("a.pdf"), std::nullopt});
    EXPECT_FALSE(controller_->previewBytesFor(file));

    QStringList small;
    for (int i = 0; i < 13; ++i)
        small << enqueue(picture());
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(controller_->previewBytesFor(small[i])) << i;
    EXPECT_TRUE(stageOf(small[12]));
    EXPECT_FALSE(controller_->previewBytesFor(small[12])) << "the thirteenth";
}

TEST_F(ThreadPendingMediaTest, AClosedQueueEmptiesTheListUntilTheNextQueueIsAttached)
{
    enqueue(picture());
    // Still queued when the queue closes: no snapshot shows it gone.
    const QString waiting = enqueue(picture());
    ASSERT_EQ(controller_->pending().size(), 2u);
    release_->complete();
    // The callback must stop giving out the old queue before it is disposed, so that the
    // controller finds no current queue when it closes.
    currentQueue_ = nullptr;
    awaitTask(queue_->dispose());
    EXPECT_FALSE(controller_->hasPending());
    EXPECT_FALSE(controller_->previewBytesFor(waiting));
    EXPECT_FALSE(controller_->isBoundToCurrentQueue());
    EXPECT_EQ(enqueue(picture(), Rejection::queueClosed), QString());

    // The old completion is already open and would let the next job run through at once. A fresh
    // one keeps that job pending, so that the helper can read its id from the list.
    release_ = std::make_shared<SharedCompletion>();
    queue_ = makeQueue();
    // Being current is not enough: the controller stays unbound until attach picks the new queue
    // up.
    EXPECT_FALSE(controller_->isBoundToCurrentQueue());
    controller_->attach();
    EXPECT_TRUE(controller_->isBoundToCurrentQueue());
    EXPECT_FALSE(enqueue(picture()).isEmpty());
}

TEST_F(ThreadPendingMediaTest, AnEnqueueWhoseSessionOrQueueChangedIsReportedClosedWithoutAPreview)
{
    // Here the session is already over when the job is offered, so it is refused before it reaches
    // the queue. The second half covers a change that comes during the call.
    sessionCurrent_ = false;
    enqueue(picture(), Rejection::queueClosed);
    EXPECT_TRUE(queue_->snapshot().isEmpty()) << "nothing was queued";
    sessionCurrent_ = true;

    // The account's queue is replaced while the job is being queued.
    std::unique_ptr<MediaUploadQueue> next;
    // Declared after next so that it is destroyed first, which ends the connection before the
    // variable its handler uses is gone.
    QObject context;
    QObject::connect(queue_.get(), &MediaUploadQueue::jobs, &context, [&] {
        // The signal can fire more than once. Without this check a later one would replace, and so
        // destroy, the queue made by the first.
        if (!next)
            next = makeQueue();
    });
    enqueue(picture(), Rejection::queueClosed);
    // The old queue took the job, but the controller keeps no preview of it.
    ASSERT_EQ(queue_->snapshot().size(), 1);
    EXPECT_FALSE(controller_->previewBytesFor(queue_->snapshot().front().id()));
    // Points the callback back at the fixture's queue before next is destroyed, so that it does
    // not return a dangling pointer.
    currentQueue_ = queue_.get();
    awaitTask(next->dispose());
}

TEST_F(ThreadPendingMediaTest, ADisposedControllerNeitherChangesNorForwards)
{
    const QString jobId = enqueue(picture());
    int changes = 0;
    QObject context;
    // Connected after the first enqueue, so the change made by that job is not counted.
    QObject::connect(controller_.get(), &ThreadPendingMediaController::pendingChanged, &context, [&] { ++changes; });
    controller_->dispose();
    EXPECT_FALSE(controller_->previewBytesFor(jobId));
    awaitTask(controller_->cancel(jobId));
    // The cancel above was dropped by the controller, so the queue still has the job and can send
    // it later.
    EXPECT_NE(queue_->snapshot().front().stage(), Stage::canceled);
    EXPECT_EQ(enqueue(picture(), Rejection::queueClosed), jobId) << "the list stays as it was";
    release_->complete();
    // Waits on the queue itself, because the disposed controller no longer signals. Once the job
    // is sent, a change that was still forwarded would have been counted.
    EXPECT_TRUE(awaitTask(testing::queueReaches(queue_.get(), testing::jobInStage(jobId, Stage::sent))));
    EXPECT_EQ(changes, 0);
}

} // namespace
} // namespace tessaly::features::chat
