/*
 * Sends media jobs through a real journal, queue and transport to a test homeserver and checks the
 * events and media read back from it. Each test calls start to choose encryption and build the
 * queue, then sendAndWait to enqueue a job and wait for a stage. The queue reaches the server
 * through two callbacks into the transport, which asks a lookup for the room's port.
 */
#include "core/media/media_upload_journal.h"
#include "core/media/media_upload_queue.h"
#include "core/media/media_upload_transport.h"
#include "platform/crypto/attachment_cipher.h"
#include "platform/crypto/secure_random.h"
#include "tests/core/media/media_upload_devserver_fixture.h"
#include "tests/core/media/media_upload_queue_waits.h"
#include "tests/core/media/media_upload_room_port.h"
#include "tests/support/in_memory_secure_storage.h"

#include <QTemporaryDir>
#include <QTimeZone>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using Stage = MediaUploadStage;
using testing::awaitTask;

// The whole pipeline: a real journal, the transport and the queue, sending
// into the fixture's room over HTTP.
class MediaUploadDevserverTest : public MediaUploadDevserverFixture {
protected:
    void TearDown() override
    {
        // When SetUp fails, googletest skips the test body but still runs TearDown, so there may
        // be no queue yet. The queue goes first because its callbacks call into transport_.
        if (queue_)
            awaitTask(queue_->dispose());
        transport_.dispose();
    }

    void start(bool encrypted)
    {
        // The room lookup reads this flag each time it runs, so it has to be set before the first
        // job is enqueued.
        encrypted_ = encrypted;
        // The queue cannot be built as a member initializer like the journal, because login_ is
        // only filled during SetUp.
        queue_ = std::make_unique<MediaUploadQueue>(
            journal_,
            [this](MediaUploadJob job, QByteArray bytes, MediaUploadProgressCallback progress) {
                return transport_.upload(std::move(job), std::move(bytes), std::move(progress));
            },
            [this](MediaUploadJob job, QString uri) { return transport_.send(std::move(job), std::move(uri)); },
            QString::fromStdString(login_.userId));
    }

    // The size comes from the bytes, so the two agree. The Vietnamese name and caption also show
    // that non-ASCII text survives the trip to the server.
    MediaUploadJob job(const QString& id, const QByteArray& bytes, MediaUploadKind kind = MediaUploadKind::image)
    {
        return MediaUploadJob::queued({.id = id,
                                       .roomId = QString::fromStdString(roomId_),
                                       .kind = kind,
                                       .fileName = QStringLiteral("ảnh chụp.png"),
                                       .mimeType = QStringLiteral("image/png"),
                                       .sizeBytes = bytes.size(),
                                       .width = 32,
                                       .height = 16,
                                       .createdAt = QDateTime::currentDateTimeUtc(),
                                       .caption = QStringLiteral("Ảnh buổi họp")});
    }

    MediaUploadJob sendAndWait(const MediaUploadJob& job, const QByteArray& bytes, Stage until = Stage::sent)
    {
        // These are EXPECT checks because ASSERT returns without a value, which a function
        // returning a job does not allow.
        EXPECT_EQ(awaitTask(queue_->enqueue(job, bytes)), MediaUploadJournalRejection::none);
        const std::function<bool(const testing::MediaUploadSnapshot&)> done = testing::jobInStage(job.id(), until);
        EXPECT_TRUE(awaitTask(testing::queueReaches(queue_.get(), done)));
        // If the queue no longer lists the job, the caller gets its own job back, still in its old
        // stage, and a stage check then fails.
        return testing::jobIn(queue_->snapshot(), job.id()).value_or(job);
    }

    QByteArray download(const Json& uri) { return awaitTask(api_->downloadMedia(uri.get<std::string>())); }

    // data_ and keys_ are declared before the journal that uses them and queue_ comes last, so
    // destruction runs from the queue back to the folder.
    QTemporaryDir data_;
    testing::InMemorySecureStorage keys_;
    MediaUploadJournal journal_{[this] { return data_.path(); }, keys_};
    bool encrypted_ = false;
    MediaUploadTransport transport_{[this](const QString& roomId) -> std::optional<MediaUploadRoomPort> {
        // Only the fixture's room is known here. The test with an unknown room relies on this
        // nullopt.
        if (roomId.toStdString() != roomId_)
            return std::nullopt;
        return testing::roomPortOver(*api_, roomId_, encrypted_);
    }};
    std::unique_ptr<MediaUploadQueue> queue_;
    // These are 307,200 random bytes rather than a real picture. Random content makes a chance
    // match between plaintext and ciphertext practically impossible.
    const QByteArray picture_ = platform::crypto::randomBytes(300 * 1024);
};

TEST_F(MediaUploadDevserverTest, APhotoReachesTheRoomAndItsMediaDownloadsAsPicked)
{
    start(false);
    const MediaUploadJob sent = sendAndWait(job(QStringLiteral("photo"), picture_), picture_);
    ASSERT_EQ(sent.stage(), Stage::sent);

    const Json content = eventContent(*sent.eventId());
    EXPECT_EQ(content.at("msgtype"), "m.image");
    // With a caption, body carries the caption and filename carries the name. The thread reply
    // below has no caption, and there body is the file name.
    EXPECT_EQ(content.at("body"), "Ảnh buổi họp");
    EXPECT_EQ(content.at("filename"), "ảnh chụp.png");
    EXPECT_EQ(content.at("url"), sent.uploadedUri()->toStdString());
    // Comparing the dumped text makes the order of the keys part of the check, and an extra key
    // would fail it too.
    EXPECT_EQ(content.at("info").dump(), Json({{"mimetype", "image/png"}, {"size", picture_.size()}, {"w", 32}, {"h", 16}}).dump());
    EXPECT_EQ(download(content.at("url")), picture_);
    // This holds whether the row was deleted or only marked as sent, since loadResumable leaves
    // finished jobs out.
    EXPECT_TRUE(awaitTask(journal_.loadResumable(QString::fromStdString(login_.userId))).isEmpty());
}

TEST_F(MediaUploadDevserverTest, AnEncryptedRoomGetsOnlyCiphertextAndTheKeyRidesInTheMessage)
{
    start(true);
    const MediaUploadJob sent = sendAndWait(job(QStringLiteral("secret"), picture_), picture_);
    ASSERT_EQ(sent.stage(), Stage::sent);

    const Json content = eventContent(*sent.eventId());
    // In an encrypted room the address sits inside the file object, beside the key, instead of at
    // the top level.
    EXPECT_FALSE(content.contains("url"));
    const Json& file = content.at("file");
    const QByteArray stored = download(file.at("url"));
    EXPECT_NE(stored, picture_);
    // Being unequal is not enough, as the plaintext could sit behind a header. This looks for its
    // first 64 bytes at any offset.
    EXPECT_FALSE(stored.contains(picture_.left(64)));
    // The key uses the URL-safe Base64 alphabet while the IV and the hash use the standard one. By
    // default fromBase64 skips characters it does not know, so the wrong alphabet would give
    // shorter bytes without an error.
    const auto decoded = [](const Json& value, QByteArray::Base64Options alphabet) {
        return QByteArray::fromBase64(QByteArray::fromStdString(value.get<std::string>()), alphabet);
    };
    const platform::crypto::EncryptedAttachment received{
        stored, decoded(file.at("key").at("k"), QByteArray::Base64UrlEncoding),
        decoded(file.at("iv"), QByteArray::Base64Encoding),
        decoded(file.at("hashes").at("sha256"), QByteArray::Base64Encoding)};
    EXPECT_EQ(platform::crypto::decryptAttachment(received), picture_);
    // A flipped byte on the server's side would be caught by the hash.
    platform::crypto::EncryptedAttachment damaged = received;
    damaged.ciphertext[0] = char(damaged.ciphertext[0] ^ 1);
    // A hash mismatch yields nullopt, not altered plaintext.
    EXPECT_EQ(platform::crypto::decryptAttachment(damaged), std::nullopt);
}

TEST_F(MediaUploadDevserverTest, AThreadReplyCarriesItsRelationToTheServer)
{
    start(false);
    const std::string type = "m.room.message";
    const std::string txnId = "root-txn";
    const Json text{{"msgtype", "m.text"}, {"body", "root"}};
    // The root has to exist first, because its event id goes into the job and into the expected
    // relation.
    const std::string rootId = awaitTask(api_->sendMessageEvent(roomId_, type, txnId, text));
    MediaUploadJob::Fields fields{.id = QStringLiteral("reply"),
                                  .roomId = QString::fromStdString(roomId_),
                                  .kind = MediaUploadKind::file,
                                  .fileName = QStringLiteral("notes.pdf"),
                                  .mimeType = QStringLiteral("application/pdf"),
                                  .sizeBytes = picture_.size(),
                                  .createdAt = QDateTime::currentDateTimeUtc(),
                                  .threadRootId = QString::fromStdString(rootId)};
    const MediaUploadJob sent = sendAndWait(MediaUploadJob::queued(fields), picture_);
    const Json content = eventContent(*sent.eventId());
    EXPECT_EQ(content.at("msgtype"), "m.file");
    EXPECT_EQ(content.at("body"), "notes.pdf");
    EXPECT_EQ(content.at("m.relates_to").at("rel_type"), "m.thread");
    EXPECT_EQ(content.at("m.relates_to").at("event_id"), rootId);
    // The root appears twice, once as the thread and once as the event replied to, since the job
    // names no other message in the thread.
    EXPECT_EQ(content.at("m.relates_to").at("m.in_reply_to").at("event_id"), rootId);
}

TEST_F(MediaUploadDevserverTest, AnUnknownRoomFailsTheJobWithoutUploading)
{
    start(false);
    MediaUploadJob::Fields fields{.id = QStringLiteral("lost"),
                                  .roomId = QStringLiteral("!elsewhere:localhost"),
                                  .fileName = QStringLiteral("a.bin"),
                                  .sizeBytes = 3,
                                  .createdAt = QDateTime::currentDateTimeUtc()};
    // The wait is for failed, as this job never reaches sent. Its size of 3 matches the bytes of
    // "abc".
    const MediaUploadJob failed = sendAndWait(MediaUploadJob::queued(fields), QByteArrayLiteral("abc"), Stage::failed);
    // The reason says serverRejected, yet it stems from the lookup's nullopt; the detail
    // room_unavailable tells the two apart.
    EXPECT_EQ(failed.failure(),
              (MediaUploadFailure{MediaUploadFailureReason::serverRejected, QStringLiteral("room_unavailable")}));
}

} // namespace
} // namespace tessaly::core
