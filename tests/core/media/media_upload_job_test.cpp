/*
 * Pins down the stages an upload job may pass through and how it behaves as a value. Changes
 * return a new job and leave the old one alone, so tests chain calls and can still inspect each
 * step. The helper inStage reaches a stage by legal changes only, which gives the tests jobs that
 * real use can produce. A change in the wrong stage throws StateError, and a bad argument in a
 * legal stage throws ArgumentError.
 */
#include "core/media/media_upload_errors.h"
#include "core/media/media_upload_job.h"

#include <QSet>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <tuple>

namespace tessaly::core {
namespace {

using Stage = MediaUploadStage;

// The creation time is fixed, so two calls give equal fields; the equality tests depend on that.
// The size parameters serve the aspect ratio test.
MediaUploadJob::Fields fields(std::optional<int> width = 640, std::optional<int> height = 480)
{
    return {.id = QStringLiteral("job-1"),
            .roomId = QStringLiteral("!room:example.org"),
            .kind = MediaUploadKind::image,
            .fileName = QStringLiteral("photo.jpg"),
            .mimeType = QStringLiteral("image/jpeg"),
            .sizeBytes = 2048,
            .width = width,
            .height = height,
            .createdAt = QDateTime(QDate(2024, 5, 1), QTime(9, 30), QTimeZone::utc())};
}

MediaUploadJob newJob()
{
    return MediaUploadJob::queued(fields());
}

// Failed and canceled are reached straight from queued, so those jobs have no URI and no progress.
// A test that needs a failure after the upload has to build it from uploading or sending.
MediaUploadJob inStage(Stage stage)
{
    const MediaUploadJob queued = newJob();
    const MediaUploadFailure failure{MediaUploadFailureReason::network, QStringLiteral("timeout")};
    switch (stage) {
    case Stage::queued:
        return queued;
    case Stage::uploading:
        return queued.startUploading();
    case Stage::sending:
        return queued.startUploading().startSending(QStringLiteral("mxc://example.org/a"));
    case Stage::sent:
        return inStage(Stage::sending).markSent(QStringLiteral("$event"));
    case Stage::failed:
        return queued.markFailed(failure);
    case Stage::canceled:
        return queued.cancel();
    }
    // Only a value outside the listed stages gets here; the return gives the function a result on
    // that path too.
    return queued;
}

// Listed by hand: a stage missing here would escape the transition test below.
const Stage kStages[] = {Stage::queued, Stage::uploading, Stage::sending, Stage::sent, Stage::failed, Stage::canceled};

TEST(MediaUploadTransitionsTest, OnlyTheListedPairsAreLegal)
{
    // These are 12 of the 36 possible pairs. The loops below also check that the other 24 are
    // refused, among them each stage to itself.
    const QSet<std::pair<int, int>> legal{
        {int(Stage::queued), int(Stage::uploading)},  {int(Stage::queued), int(Stage::failed)},
        {int(Stage::queued), int(Stage::canceled)},   {int(Stage::uploading), int(Stage::sending)},
        {int(Stage::uploading), int(Stage::failed)},  {int(Stage::uploading), int(Stage::canceled)},
        {int(Stage::sending), int(Stage::sent)},      {int(Stage::sending), int(Stage::failed)},
        {int(Stage::sending), int(Stage::canceled)},  {int(Stage::failed), int(Stage::queued)},
        {int(Stage::failed), int(Stage::sending)},    {int(Stage::failed), int(Stage::canceled)},
    };
    for (Stage from : kStages) {
        for (Stage to : kStages)
            EXPECT_EQ(MediaUploadTransitions::isLegal(from, to), legal.contains({int(from), int(to)}))
                << nameOf(from).toStdString() << " -> " << nameOf(to).toStdString();
        // Failed is not terminal, because a retry or a cancel can still leave it.
        EXPECT_EQ(MediaUploadTransitions::isTerminal(from), from == Stage::sent || from == Stage::canceled);
    }
}

TEST(MediaUploadJobTest, ANewJobIsQueuedWithNothingDoneYet)
{
    const MediaUploadJob job = newJob();
    EXPECT_EQ(job.stage(), Stage::queued);
    EXPECT_EQ(job.progress(), MediaUploadProgress::zero());
    // The total stays unknown until startUploading fills it in from the size.
    EXPECT_EQ(job.progress().totalBytes, std::nullopt);
    EXPECT_EQ(job.attempt(), 0);
    EXPECT_EQ(job.uploadedUri(), std::nullopt);
    EXPECT_EQ(job.eventId(), std::nullopt);
    EXPECT_EQ(job.failure(), std::nullopt);
    EXPECT_EQ(job.uploadMode(), MediaUploadMode::autoOptimize);
}

TEST(MediaUploadJobTest, QueuedRefusesAMissingIdOrRoomAndANegativeSizeInThatOrder)
{
    struct Case {
        QString id;
        QString roomId;
        qint64 size;
        const char* argument;
        const char* message;
    };
    // Each case leaves the later arguments wrong as well, so the reported name shows which check
    // runs first. With no id, no room and size -1 the error names id; once an id is given it names
    // roomId.
    const Case cases[] = {
        {QString(), QString(), -1, "id", "Công việc phải có mã định danh"},
        {QStringLiteral("j"), QString(), -1, "roomId", "Thiếu phòng nhận tệp"},
        {QStringLiteral("j"), QStringLiteral("!r"), -1, "sizeBytes", "Dung lượng tệp không thể âm"},
    };
    for (const Case& c : cases) {
        MediaUploadJob::Fields f = fields();
        f.id = c.id;
        f.roomId = c.roomId;
        f.sizeBytes = c.size;
        try {
            MediaUploadJob::queued(f);
            // Without this line a call that throws nothing would pass unnoticed.
            ADD_FAILURE() << "accepted " << c.argument;
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.name(), QString::fromUtf8(c.argument));
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
        }
    }
    MediaUploadJob::Fields empty = fields();
    // Zero is the edge of the size check: an empty file is accepted, while -1 is refused above.
    empty.sizeBytes = 0;
    EXPECT_NO_THROW(MediaUploadJob::queued(empty));
}

TEST(MediaUploadJobTest, ALocalCreationTimeIsHeldAsTheSameInstantInUtc)
{
    MediaUploadJob::Fields f = fields();
    // 16:30 at seven hours ahead of UTC is 09:30 UTC.
    f.createdAt = QDateTime(QDate(2024, 5, 1), QTime(16, 30), QTimeZone(7 * 3600));
    const MediaUploadJob job = MediaUploadJob::queued(f);
    // Checked on its own because QDateTime compares instants, so the next check would also pass
    // for a time still held in the local zone.
    EXPECT_EQ(job.createdAt().timeSpec(), Qt::UTC);
    EXPECT_EQ(job.createdAt(), QDateTime(QDate(2024, 5, 1), QTime(9, 30), QTimeZone::utc()));
}

TEST(MediaUploadJobTest, TheNormalPathCarriesUriAndEventIdAndLeavesEachStepUnchanged)
{
    const MediaUploadJob queued = newJob();
    const MediaUploadJob uploading = queued.startUploading();
    // startUploading returned a new job, and the one it was called on has not moved.
    EXPECT_EQ(queued.stage(), Stage::queued);
    EXPECT_EQ(uploading.progress().sentBytes, 0);
    // The total is the 2048 bytes given as the job's size.
    EXPECT_EQ(uploading.progress().totalBytes, 2048);
    const MediaUploadJob sending = uploading.startSending(QStringLiteral("mxc://example.org/a"));
    EXPECT_EQ(uploading.uploadedUri(), std::nullopt);
    EXPECT_EQ(sending.uploadedUri(), QStringLiteral("mxc://example.org/a"));
    const MediaUploadJob sent = sending.markSent(QStringLiteral("$event"));
    EXPECT_EQ(sent.stage(), Stage::sent);
    EXPECT_EQ(sent.eventId(), QStringLiteral("$event"));
    EXPECT_TRUE(sent.isTerminal());
}

TEST(MediaUploadJobTest, AnIllegalChangeNamesBothStagesBeforeTheArgumentIsChecked)
{
    struct Case {
        Stage from;
        std::function<MediaUploadJob(const MediaUploadJob&)> change;
        const char* message;
    };
    // The first two cases pass an empty string, which a legal stage would answer with
    // ArgumentError. Getting StateError shows that the stage is checked first. Canceling twice is
    // an error as well, and retry and withProgress have messages of their own that name only the
    // current stage.
    const Case cases[] = {
        {Stage::queued, [](const MediaUploadJob& j) { return j.markSent(QString()); },
         "Chuyển trạng thái không hợp lệ: queued → sent"},
        {Stage::queued, [](const MediaUploadJob& j) { return j.startSending(QString()); },
         "Chuyển trạng thái không hợp lệ: queued → sending"},
        {Stage::sent, [](const MediaUploadJob& j) { return j.cancel(); },
         "Chuyển trạng thái không hợp lệ: sent → canceled"},
        {Stage::canceled, [](const MediaUploadJob& j) { return j.cancel(); },
         "Chuyển trạng thái không hợp lệ: canceled → canceled"},
        {Stage::uploading, [](const MediaUploadJob& j) { return j.startUploading(); },
         "Chuyển trạng thái không hợp lệ: uploading → uploading"},
        {Stage::queued, [](const MediaUploadJob& j) { return j.retry(); },
         "Chỉ thử lại được công việc đã thất bại, hiện đang ở queued"},
        {Stage::sending, [](const MediaUploadJob& j) { return j.withProgress({.sentBytes = 1}); },
         "Chỉ cập nhật được tiến trình khi đang đẩy byte, hiện đang ở sending"},
    };
    for (const Case& c : cases) {
        try {
            c.change(inStage(c.from));
            ADD_FAILURE() << c.message;
        } catch (const StateError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
        }
    }
}

TEST(MediaUploadJobTest, EmptyUriOrEventIdInALegalStageIsAnArgumentError)
{
    // Both stages allow the change asked for, so the call gets past the stage check and reaches
    // the argument check.
    try {
        inStage(Stage::uploading).startSending(QString());
        ADD_FAILURE();
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.name(), QStringLiteral("uploadedUri"));
        EXPECT_EQ(error.message(), QStringLiteral("Không thể gửi event khi chưa có địa chỉ mxc"));
    }
    try {
        inStage(Stage::sending).markSent(QString());
        ADD_FAILURE();
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.name(), QStringLiteral("eventId"));
        EXPECT_EQ(error.message(), QStringLiteral("Gửi thành công thì phải có mã sự kiện"));
    }
}

TEST(MediaUploadJobTest, MarkFailedKeepsTheFailureAndEveryOtherChangeClearsIt)
{
    const MediaUploadFailure failure{MediaUploadFailureReason::serverRejected, QStringLiteral("M_FORBIDDEN (403)")};
    const MediaUploadJob failedQueued = newJob().markFailed(failure);
    EXPECT_EQ(failedQueued.failure(), failure);
    EXPECT_EQ(failedQueued.retry().failure(), std::nullopt);
    EXPECT_EQ(failedQueued.cancel().failure(), std::nullopt);
    const MediaUploadJob failedSending = inStage(Stage::sending).markFailed(failure);
    // This job failed with a URI, so retry puts it back in sending and markSent is legal at once.
    EXPECT_EQ(failedSending.retry().markSent(QStringLiteral("$e")).failure(), std::nullopt);
    const MediaUploadJob failedUploading = inStage(Stage::uploading).markFailed(failure);
    // This one failed before it had a URI, so retry leads to queued and the upload has to start
    // again before it can be sent.
    EXPECT_EQ(failedUploading.retry().startUploading().failure(), std::nullopt);
    EXPECT_EQ(failedUploading.retry().startUploading().startSending(QStringLiteral("mxc://a/b")).failure(),
              std::nullopt);
}

TEST(MediaUploadJobTest, RetryGoesBackToSendingWithAUriAndToQueuedWithout)
{
    const MediaUploadFailure failure{MediaUploadFailureReason::network};
    // Half of the bytes are reported as sent, so that kept progress can be told apart from reset
    // progress.
    const MediaUploadJob progressed =
        inStage(Stage::uploading).withProgress({.sentBytes = 1024, .totalBytes = 2048});
    const MediaUploadJob withUri = progressed.startSending(QStringLiteral("mxc://example.org/a")).markFailed(failure);
    const MediaUploadJob resend = withUri.retry();
    EXPECT_EQ(resend.stage(), Stage::sending);
    // With a URI the bytes are already on the server, so retry keeps 1024 of 2048 and only the
    // event is sent again.
    EXPECT_EQ(resend.progress(), (MediaUploadProgress{.sentBytes = 1024, .totalBytes = 2048}));
    EXPECT_EQ(resend.attempt(), 1);
    EXPECT_EQ(resend.uploadedUri(), QStringLiteral("mxc://example.org/a"));

    const MediaUploadJob reupload = progressed.markFailed(failure).retry();
    EXPECT_EQ(reupload.stage(), Stage::queued);
    // Without a URI the whole file has to go up again, so progress returns to zero.
    EXPECT_EQ(reupload.progress(), MediaUploadProgress::zero());
    EXPECT_EQ(reupload.attempt(), 1);
    // attempt counts retries, not failures: this is the second retry, so it reads 2.
    EXPECT_EQ(reupload.markFailed(failure).retry().attempt(), 2);
}

TEST(MediaUploadJobTest, AspectRatioIsClampedAndFallsBackWhileUnknown)
{
    // A missing or zero side gives 1.33. Known ratios are held between 0.001 and 10: 4000 by 10
    // would be 400 and becomes 10, 1 by 5000 would be 0.0002 and becomes 0.001, and 1600 by 900
    // passes through unchanged.
    const std::tuple<std::optional<int>, std::optional<int>, double> cases[] = {
        {std::nullopt, 100, 1.33}, {100, std::nullopt, 1.33}, {0, 100, 1.33}, {100, 0, 1.33},
        {4000, 10, 10.0},          {1, 5000, 0.001},          {1600, 900, 1600.0 / 900.0},
    };
    for (const auto& [width, height, ratio] : cases)
        EXPECT_DOUBLE_EQ(MediaUploadJob::queued(fields(width, height)).safeAspectRatio(), ratio);
}

TEST(MediaUploadJobTest, EqualityAndHashCoverEveryFieldAndProgressByItsOwnRule)
{
    const MediaUploadJob a = inStage(Stage::uploading);
    // The two jobs are built separately, so this compares values and not one object with itself.
    EXPECT_EQ(a, inStage(Stage::uploading));
    EXPECT_EQ(qHash(a), qHash(inStage(Stage::uploading)));
    EXPECT_NE(a, a.withProgress({.sentBytes = 1, .totalBytes = 2048}));
    // Part fields are fixed and take no part in equality.
    EXPECT_EQ(a, a.withProgress({.sentBytes = 0, .totalBytes = 2048, .partIndex = 3, .partCount = 9}));
    MediaUploadJob::Fields other = fields();
    other.caption = QStringLiteral("Ảnh");
    EXPECT_NE(newJob(), MediaUploadJob::queued(other));
    // Unequal values may share a hash in general. For these fixed jobs the check shows that the
    // caption feeds into it.
    EXPECT_NE(qHash(newJob()), qHash(MediaUploadJob::queued(other)));
    MediaUploadJob::Fields sameInstant = fields();
    // 09:30 UTC becomes 10:30 one hour ahead, which is the same instant, so the jobs stay equal.
    sameInstant.createdAt = sameInstant.createdAt.toTimeZone(QTimeZone(3600));
    EXPECT_EQ(newJob(), MediaUploadJob::queued(sameInstant));
}

TEST(MediaUploadJobTest, TextFormsNameTheTypeAndTheValues)
{
    EXPECT_EQ(newJob().toString(),
              QStringLiteral("MediaUploadJob(id: job-1, room: !room:example.org, kind: image, stage: queued, "
                             "attempt: 0, size: 2048)"));
    // Placeholders in ids stay as they are.
    for (const QString& id : {QStringLiteral("%1"), QStringLiteral("%5"), QStringLiteral("a%6%5")}) {
        // Text built by chained QString::arg calls would replace a marker that arrived inside an
        // id. With the id "%1", a later call would write its own value into the id.
        MediaUploadJob::Fields withPlaceholders = fields();
        withPlaceholders.id = id;
        withPlaceholders.roomId = QStringLiteral("!%6:") + id;
        EXPECT_EQ(MediaUploadJob::queued(withPlaceholders).toString(),
                  QStringLiteral("MediaUploadJob(id: ") + id + QStringLiteral(", room: !%6:") + id
                      + QStringLiteral(", kind: image, stage: queued, attempt: 0, size: 2048)"));
    }
    // An unknown total is printed as null, and a transfer not split up counts as part 1 of 1.
    EXPECT_EQ(MediaUploadProgress::zero().toString(),
              QStringLiteral("MediaUploadProgress(sentBytes: 0, totalBytes: null, part: 1/1)"));
    EXPECT_EQ((MediaUploadProgress{.sentBytes = 5, .totalBytes = 9}).toString(),
              QStringLiteral("MediaUploadProgress(sentBytes: 5, totalBytes: 9, part: 1/1)"));
    // The text gives the reason but leaves out the detail, here M_TOO_LARGE.
    EXPECT_EQ((MediaUploadFailure{MediaUploadFailureReason::tooLarge, QStringLiteral("M_TOO_LARGE")}).toString(),
              QStringLiteral("MediaUploadFailure(reason: tooLarge)"));
    EXPECT_STREQ(MediaUploadRejection(MediaUploadFailureReason::sourceUnavailable).what(),
                 "MediaUploadRejection(sourceUnavailable)");
    EXPECT_EQ(describe(Stage::queued), QStringLiteral("MediaUploadStage.queued"));
    EXPECT_EQ(describe(MediaUploadJournalRejection::tooManyJobs), QStringLiteral("MediaUploadJournalRejection.tooManyJobs"));
}

TEST(MediaUploadModeTest, AnUnknownOrMissingStoredNameIsAutoOptimize)
{
    EXPECT_EQ(mediaUploadModeFromStorageValue(QStringLiteral("original")), MediaUploadMode::original);
    EXPECT_EQ(mediaUploadModeFromStorageValue(QStringLiteral("alwaysOptimize")), MediaUploadMode::alwaysOptimize);
    // Names are matched by case, so "Original" is unknown and falls back just like a missing
    // value.
    EXPECT_EQ(mediaUploadModeFromStorageValue(QStringLiteral("Original")), MediaUploadMode::autoOptimize);
    EXPECT_EQ(mediaUploadModeFromStorageValue(std::nullopt), MediaUploadMode::autoOptimize);
}

} // namespace
} // namespace tessaly::core
