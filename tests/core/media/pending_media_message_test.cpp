/*
 * Checks how a list of upload jobs becomes the pending bubbles of one room or thread, and how a
 * bubble words its state. The helpers build a queued job and move it on through the job's own
 * transitions, so the expectations rest on states the job class itself produced. Projection tests
 * compare only the local ids, in order. The others wrap a single job in a message and read its
 * text, flags, progress, equality and aspect ratio.
 */
#include "core/media/pending_media_message.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using Stage = MediaUploadStage;
using Reason = MediaUploadFailureReason;

const QString kRoom = QStringLiteral("!room:example.org");
// A fixed UTC instant: jobs made without an explicit time tie on createdAt, which leaves their
// order to the id.
const QDateTime kNoon(QDate(2024, 6, 1), QTime(12, 0), QTimeZone::utc());

// The defaults describe an image in the main timeline of kRoom at noon, so a test names only what
// it varies.
MediaUploadJob job(const QString& id, std::optional<QString> threadRootId = std::nullopt, QDateTime createdAt = kNoon,
                   QString roomId = kRoom)
{
    return MediaUploadJob::queued({.id = id,
                                   .roomId = std::move(roomId),
                                   .kind = MediaUploadKind::image,
                                   .fileName = QStringLiteral("photo.jpg"),
                                   .mimeType = QStringLiteral("image/jpeg"),
                                   .sizeBytes = 100,
                                   .width = 300,
                                   .height = 200,
                                   .createdAt = std::move(createdAt),
                                   .threadRootId = std::move(threadRootId)});
}

// Fails a job straight from the queued stage, so the rows built with it differ by reason and not
// by how far the upload got.
MediaUploadJob failed(Reason reason)
{
    return job(QStringLiteral("j")).markFailed({reason, std::nullopt});
}

// Keeps the order of the projection, so comparing these lists checks the sorting as well as the
// membership.
QStringList idsOf(const std::vector<PendingMediaMessage>& pending)
{
    QStringList ids;
    for (const PendingMediaMessage& message : pending)
        ids << message.localId();
    return ids;
}

TEST(PendingMediaMessageTest, EachSurfaceSeesOnlyTheUnfinishedJobsOfItsRoomOrThread)
{
    const QString rootA = QStringLiteral("$a");
    const QString rootB = QStringLiteral("$b");
    // Sent and canceled jobs must drop out, while a failed one stays because it can still be
    // canceled or retried. The job named elsewhere has no thread root, just like room-1, so only
    // its room id keeps it out of the first projection.
    const QList<MediaUploadJob> jobs{
        job(QStringLiteral("room-1")),
        job(QStringLiteral("a-1"), rootA),
        job(QStringLiteral("b-1"), rootB),
        job(QStringLiteral("room-sent")).startUploading().startSending(QStringLiteral("mxc://x/y")).markSent(
            QStringLiteral("$e")),
        job(QStringLiteral("a-canceled"), rootA).cancel(),
        job(QStringLiteral("a-failed"), rootA).markFailed({Reason::network, std::nullopt}),
        job(QStringLiteral("elsewhere"), std::nullopt, kNoon, QStringLiteral("!other:example.org")),
    };
    // No thread root means the room's own timeline, not every thread: a-1 and b-1 belong to the
    // same room and are still left out.
    EXPECT_EQ(idsOf(PendingMediaMessage::project(jobs, kRoom, std::nullopt)),
              QStringList{QStringLiteral("veska.pending.room-1")});
    // Both jobs carry the same time, so the id decides: "a-1" sorts before "a-failed" because '1'
    // comes before 'f'.
    EXPECT_EQ(idsOf(PendingMediaMessage::project(jobs, kRoom, rootA)),
              (QStringList{QStringLiteral("veska.pending.a-1"), QStringLiteral("veska.pending.a-failed")}));
    EXPECT_EQ(idsOf(PendingMediaMessage::project(jobs, kRoom, rootB)), QStringList{QStringLiteral("veska.pending.b-1")});
}

TEST(PendingMediaMessageTest, OldestComesFirstAndEqualTimesGoByJobId)
{
    // The input is the exact reverse of the expected order, so a projection that kept the list
    // order would fail. One job is a millisecond before noon and one a second after; the two at
    // noon tie and go by id, a before b.
    const QList<MediaUploadJob> jobs{
        job(QStringLiteral("late"), std::nullopt, kNoon.addSecs(1)),
        job(QStringLiteral("b"), std::nullopt, kNoon),
        job(QStringLiteral("a"), std::nullopt, kNoon),
        job(QStringLiteral("early"), std::nullopt, kNoon.addMSecs(-1)),
    };
    EXPECT_EQ(idsOf(PendingMediaMessage::project(jobs, kRoom, std::nullopt)),
              (QStringList{QStringLiteral("veska.pending.early"), QStringLiteral("veska.pending.a"),
                           QStringLiteral("veska.pending.b"), QStringLiteral("veska.pending.late")}));
}

TEST(PendingMediaMessageTest, TheStageDecidesTheTextAndTheActions)
{
    struct Case {
        MediaUploadJob job;
        const char* text;
        bool inFlight;
        bool hasFailed;
        bool canCancel;
        bool canRetry;
    };
    // Transitions are called on const jobs and return the next state, so queued, uploading and
    // sending can stand side by side in the table below.
    const MediaUploadJob queued = job(QStringLiteral("j"));
    const MediaUploadJob uploading = queued.startUploading();
    const MediaUploadJob sending = uploading.startSending(QStringLiteral("mxc://x/y"));
    // No row is both in flight and failed; sent and canceled jobs are neither, and offer no
    // action. Cancel is withdrawn once sending starts but comes back after a failure. Retry is
    // offered in just the four failed rows whose text asks the user to try again; an expired file
    // asks for a new choice instead.
    const Case cases[] = {
        {queued, "Đang chờ gửi", true, false, true, false},
        // The queue refuses to cancel the running job; the bubble still offers it.
        {uploading, "Đang tải lên", true, false, true, false},
        {sending, "Đang gửi", true, false, false, false},
        {sending.markSent(QStringLiteral("$e")), "Đã gửi", false, false, false, false},
        {queued.cancel(), "Đã huỷ", false, false, false, false},
        {failed(Reason::network), "Mất kết nối, hãy thử lại", false, true, true, true},
        {failed(Reason::tooLarge), "Tệp quá lớn so với giới hạn của máy chủ", false, true, true, false},
        {failed(Reason::unsupportedType), "Máy chủ không nhận loại tệp này", false, true, true, false},
        {failed(Reason::encryptionFailed), "Không mã hoá được tệp, hãy thử lại", false, true, true, true},
        {failed(Reason::serverRejected), "Máy chủ từ chối tệp này, hãy thử lại", false, true, true, true},
        {failed(Reason::sourceUnavailable), "Tệp đã hết hạn, hãy chọn lại", false, true, true, false},
        {failed(Reason::unknown), "Gửi tệp không thành công, hãy thử lại", false, true, true, true},
    };
    for (const Case& c : cases) {
        const PendingMediaMessage message(c.job);
        // All rows share the id j, so the stage in this string is what points to the failing row.
        const std::string name = message.toString().toStdString();
        // The expected texts hold Vietnamese letters, so the bytes must be decoded as UTF-8 before
        // they are compared.
        EXPECT_EQ(message.statusText(), QString::fromUtf8(c.text)) << name;
        EXPECT_EQ(message.isInFlight(), c.inFlight) << name;
        EXPECT_EQ(message.hasFailed(), c.hasFailed) << name;
        EXPECT_EQ(message.canCancel(), c.canCancel) << name;
        EXPECT_EQ(message.canRetry(), c.canRetry) << name;
    }
}

TEST(PendingMediaMessageTest, ProgressIsAFractionCappedAtOneAndNoneWithoutATotal)
{
    struct Case {
        qint64 sent;
        std::optional<qint64> total;
        std::optional<double> fraction;
    };
    // 50 of 200 gives 0.25. 300 of 200 would be 1.5 and is capped at 1.0. A total of zero gives no
    // fraction instead of a division by zero, the same as an unknown total.
    const Case cases[] = {
        {50, 200, 0.25},
        {300, 200, 1.0},
        {50, 0, std::nullopt},
        {50, std::nullopt, std::nullopt},
    };
    const MediaUploadJob uploading = job(QStringLiteral("j")).startUploading();
    for (const Case& c : cases) {
        const PendingMediaMessage message(uploading.withProgress({.sentBytes = c.sent, .totalBytes = c.total}));
        // Plain equality is enough because 0.25 and 1.0 are exact in binary. In the failure
        // message, -1 stands for a missing total.
        EXPECT_EQ(message.progressFraction(), c.fraction) << c.sent << " of " << c.total.value_or(-1);
    }
}

TEST(PendingMediaMessageTest, LocalIdsAreKnownByTheirPrefixAndMessagesCompareByTheirJob)
{
    EXPECT_TRUE(PendingMediaMessage::isLocalId(QStringLiteral("veska.pending.thread_1_0")));
    EXPECT_FALSE(PendingMediaMessage::isLocalId(QStringLiteral("$event:example.org")));
    // Cut off inside the prefix, so a partial match must not count.
    EXPECT_FALSE(PendingMediaMessage::isLocalId(QStringLiteral("veska.pendin")));

    const PendingMediaMessage queued(job(QStringLiteral("j")));
    // Two separately built jobs with equal fields make equal messages, and equal messages must
    // hash alike or a hash lookup would miss them.
    EXPECT_EQ(queued, PendingMediaMessage(job(QStringLiteral("j"))));
    EXPECT_EQ(qHash(queued), qHash(PendingMediaMessage(job(QStringLiteral("j")))));
    // The id is the same and only the stage differs, so equality by id alone would hide a change
    // of stage.
    EXPECT_FALSE(queued == PendingMediaMessage(job(QStringLiteral("j")).startUploading()));
    EXPECT_EQ(queued.toString(), QStringLiteral("PendingMediaMessage(id: veska.pending.j, stage: queued)"));
    // The job is 300 wide and 200 high, and 300 / 200 = 1.5.
    EXPECT_DOUBLE_EQ(queued.safeAspectRatio(), 1.5);
}

} // namespace
} // namespace tessaly::core
