/*
 * Sends attachments both ways between the app's room service and a test homeserver, and checks
 * what arrives by hash, type and relation. Outgoing tests give a job to the upload queue or call a
 * direct send method, then ask the matrix-nio peer or the server what they got. The tests of a
 * killed app start no second process: they write into the shared journal what such an app would
 * leave, and only then ask the room service for its queue, so that order must stay. The last tests
 * look at audio types, download addresses and the end of a session.
 */
#include "core/matrix/mxc_uri.h"
#include "core/media/media_upload_journal.h"
#include "core/rooms/media/cache/local_media_cache_service.h"
#include "core/rooms/media/media_send_intent.h"
#include "platform/crypto/attachment_cipher.h"
#include "platform/crypto/secure_random.h"
#include "platform/crypto/sha256.h"
#include "tests/core/media/media_upload_queue_waits.h"
#include "tests/core/rooms/encrypted_peer_room.h"
#include "tests/support/await_ceiling.h"

#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace tessaly::core {
namespace {

// The digest as 64 lowercase hex digits, the form in which the peer reports its own hash.
// Comparing these also keeps a failure readable, where the raw attachments would print tens of
// kilobytes.
QString hexSha256(const QByteArray& bytes)
{
    return QString::fromLatin1(platform::crypto::sha256(bytes).toHex());
}

// Attachments between us and a matrix-nio peer in an encrypted room, over
// the room service's upload queue and its download.
class RoomMediaDevserverTest : public EncryptedPeerRoomTest {
protected:
    void SetUp() override
    {
        // The media cache's temporary root, so that the test can read all it wrote.
        qputenv("TMPDIR", temporary_.path().toUtf8());
        // Comes after the variable is set, so that whatever the base class sets up finds this
        // test's folder when it looks up the temporary root.
        EncryptedPeerRoomTest::SetUp();
    }
    void TearDown() override
    {
        // The room service is reset while everything the base class set up is still there; the
        // base teardown has to come last.
        rooms().resetForNewAccount(false);
        EncryptedPeerRoomTest::TearDown();
    }

    // Builds a job in its first stage and stores nothing. A caller enqueues it, or moves it on
    // with startUploading() and startSending() to get the stage a killed app had reached. The size
    // is that of the plain bytes, in an encrypted room too.
    static MediaUploadJob job(const QString& roomId, const QString& id, MediaUploadKind kind, const char* fileName,
                              const char* mimeType, const QByteArray& bytes)
    {
        return MediaUploadJob::queued({.id = id,
                                       .roomId = roomId,
                                       .kind = kind,
                                       .fileName = QString::fromUtf8(fileName),
                                       .mimeType = QString::fromUtf8(mimeType),
                                       .sizeBytes = bytes.size(),
                                       .createdAt = QDateTime::currentDateTimeUtc()});
    }

    // What a killed app left of a job: its row and its sealed bytes.
    static void journalJob(const MediaUploadJob& job, const QByteArray& bytes, const QString& userId)
    {
        // The row and the bytes go in under the same job id and user, which is how a later queue
        // for that user can match them. A failed ASSERT leaves just this helper, not the test that
        // called it.
        MediaUploadJournal& journal = MediaUploadJournal::instance();
        ASSERT_EQ(awaitTask(journal.upsert(job, userId)), MediaUploadJournalRejection::none);
        ASSERT_EQ(awaitTask(journal.writeBytes(job.id(), bytes, userId)), MediaUploadJournalRejection::none);
    }

    // The job's stage once it reached the one awaited, or its last.
    static std::optional<MediaUploadStage> awaitStage(MediaUploadQueue* queue, const QString& jobId,
                                                      MediaUploadStage stage)
    {
        // Expects rather than asserts, because a function that returns a value cannot use ASSERT.
        // When the wait fails, the stage the job got stuck in is still returned, so the caller's
        // comparison shows it; a job missing from the snapshot gives nullopt.
        const std::function<bool(const testing::MediaUploadSnapshot&)> done = testing::jobInStage(jobId, stage);
        EXPECT_TRUE(awaitTask(testing::queueReaches(queue, done)));
        const std::optional<MediaUploadJob> job = testing::jobIn(queue->snapshot(), jobId);
        return job ? std::optional(job->stage()) : std::nullopt;
    }

    // The peer has our message of that body, and its attachment decrypts to the bytes.
    // `relation`, when given, gets the message's m.relates_to as the peer read it.
    void expectPeerDecrypts(const QString& roomId, const char* body, const char* msgtype, const char* mimeType,
                            const QByteArray& bytes, Json* relation = nullptr)
    {
        // The peer is asked by sender and body, not by event id, so each message checked this way
        // needs a body of its own within its room.
        const Json fetched = peer_.run({{"command", "fetch_file"}, {"room_id", roomId.toStdString()},
                                        {"sender", client().userId().value_or("")}, {"body", body}, {"timeout", testing::kAwaitCeilingSeconds}});
        ASSERT_TRUE(testing::ok(fetched));
        // A field missing from the answer reads as an empty string and fails as a mismatch,
        // instead of throwing out of the test.
        EXPECT_EQ(fetched.value("msgtype", ""), msgtype);
        EXPECT_EQ(fetched.value("mimetype", ""), mimeType);
        EXPECT_EQ(QString::fromStdString(fetched.value("sha256", "")), hexSha256(bytes));
        // A message without a relation gives an empty object, which the thread test relies on to
        // tell the two apart.
        if (relation)
            *relation = fetched.value("relates_to", Json::object());
    }

    // Our download of the peer's attachment, once its room key reached us.
    std::optional<QByteArray> downloadOnceReadable(const QString& roomId, const QString& eventId)
    {
        // Declared outside the lambda so that it keeps the result of the latest try; it is still
        // nullopt if no try succeeded within the ten seconds.
        std::optional<QByteArray> bytes;
        // The event can arrive before the room key that opens it, so a failed download is tried
        // again as the client syncs.
        testing::retryUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
            bytes = awaitTask(rooms().downloadAttachmentBytes(roomId, eventId));
            return bytes.has_value();
        }, 10s);
        return bytes;
    }

    // How many encrypted events of ours the room's latest page holds.
    int ourEncryptedEventsIn(const QString& roomId)
    {
        // Reads the newest 50 events back from the server rather than from our own state, so a
        // message sent twice is seen as two. Any encrypted message of ours counts, whatever its
        // body, so callers use it in rooms where they sent a single one.
        const Json page = awaitTask(
            client().api()->messages(roomId.toStdString(), std::nullopt, platform::matrix::Direction::Backward, 50));
        const std::string ourId = client().userId().value_or("");
        int ours = 0;
        for (const Json& event : page.value("chunk", Json::array()))
            ours += event.value("type", "") == "m.room.encrypted" && event.value("sender", "") == ourId;
        return ours;
    }

    // Every file the app may have written, holding these bytes in the clear.
    QStringList filesHolding(const QByteArray& bytes) const
    {
        // A file counts if it holds the first 256 bytes anywhere, so a copy behind a header or one
        // cut short after that is found too. The bytes are random, so a chance match is out of the
        // question. A shorter value, such as an attachment key, is searched for whole; an empty
        // one would match without meaning anything.
        QStringList found;
        const QByteArray probe = bytes.left(256);
        const QStringList roots = {QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                                   temporary_.path()};
        for (const QString& root : roots) {
            // Hidden files are asked for by name, since the iterator would otherwise pass over a
            // file whose name begins with a dot.
            QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile file(files.next());
                if (file.open(QIODevice::ReadOnly) && file.readAll().contains(probe))
                    found << file.fileName();
            }
        }
        return found;
    }

    // Serves as TMPDIR and as one of the two roots that filesHolding() searches. It is deleted
    // with the fixture, after TearDown().
    QTemporaryDir temporary_;
};

TEST_F(RoomMediaDevserverTest, OurQueuedImageAndFileReachTheNioPeerDecryptableWithTheirHashes)
{
    const QString roomId = encryptedRoomWithPeer("nio-media", "Tệp mã hoá");
    ASSERT_FALSE(roomId.isEmpty());
    MediaUploadQueue* queue = rooms().mediaUploadQueue();
    ASSERT_TRUE(queue);
    struct Case {
        const char* id;
        MediaUploadKind kind;
        const char* fileName;
        const char* mimeType;
        const char* msgtype;
    };
    // Both jobs go through the same queue into the same room, one after the other. The kind
    // decides the msgtype the peer must see, and the MIME type must come through unchanged.
    for (const Case& sent : {Case{"photo", MediaUploadKind::image, "ảnh họp.png", "image/png", "m.image"},
                             Case{"report", MediaUploadKind::file, "báo cáo.pdf", "application/pdf", "m.file"}}) {
        SCOPED_TRACE(sent.id);
        // Fresh bytes for each case, so a matching hash cannot come from the attachment before it.
        const QByteArray bytes = platform::crypto::randomBytes(64 * 1024);
        const MediaUploadJob queued =
            job(roomId, QString::fromLatin1(sent.id), sent.kind, sent.fileName, sent.mimeType, bytes);
        // This answer tells that the job was taken, not that it was sent; the sending goes on
        // afterwards and is awaited by its stage.
        ASSERT_EQ(awaitTask(queue->enqueue(queued, bytes)), MediaUploadJournalRejection::none);
        EXPECT_EQ(awaitStage(queue, queued.id(), MediaUploadStage::sent), MediaUploadStage::sent);

        expectPeerDecrypts(roomId, sent.fileName, sent.msgtype, sent.mimeType, bytes);
    }
}

TEST_F(RoomMediaDevserverTest, ThePeersEncryptedImageAndFileDecryptHereAndNeverLieOnDiskInTheClear)
{
    const QString roomId = encryptedRoomWithPeer("nio-media", "Tệp mã hoá");
    ASSERT_FALSE(roomId.isEmpty());
    for (const auto& [msgtype, mimeType] : {std::pair{"m.image", "image/jpeg"}, std::pair{"m.file", "text/csv"}}) {
        SCOPED_TRACE(msgtype);
        const QByteArray bytes = platform::crypto::randomBytes(48 * 1024);
        // The msgtype doubles as the file name, which keeps the two source files apart.
        QFile source(storeDir_.filePath(QString::fromLatin1(msgtype)));
        ASSERT_TRUE(source.open(QIODevice::WriteOnly) && source.write(bytes) == bytes.size());
        // Closing flushes the buffered bytes, since the peer opens the file by its path from
        // another process.
        source.close();
        const Json sent = peer_.run({{"command", "send_file"}, {"room_id", roomId.toStdString()},
                                     {"path", source.fileName().toStdString()}, {"msgtype", msgtype},
                                     {"mimetype", mimeType}, {"body", "tệp của bạn"}});
        ASSERT_TRUE(testing::ok(sent));
        // Both messages carry the same body, so the event id is what tells them apart.
        const QString eventId = QString::fromStdString(sent.value("event_id", ""));
        const std::optional<QByteArray> received = downloadOnceReadable(roomId, eventId);
        ASSERT_TRUE(received);
        EXPECT_EQ(hexSha256(*received), hexSha256(bytes));
        // Served from the media cache from now on, which keeps it sealed.
        EXPECT_EQ(awaitTask(LocalMediaCacheService::instance().getMediaBytes(
                      eventId, QString::fromStdString(client().userId().value_or("")))),
                  bytes);
        // This is the clear copy the test wrote itself. It goes before the search, so that it
        // cannot be taken for one the app left.
        source.remove();
        EXPECT_EQ(filesHolding(bytes), QStringList());
    }
}

// A kill while the bytes were going up leaves the job in the journal as
// uploading; the next start of the app finishes it, and the room gets the
// message once.
TEST_F(RoomMediaDevserverTest, AnUploadCutOffByAKillIsSentOnceAtTheNextStart)
{
    const QString roomId = encryptedRoomWithPeer("nio-media", "Tệp mã hoá");
    ASSERT_FALSE(roomId.isEmpty());
    const QString userId = QString::fromStdString(client().userId().value_or(""));
    const QByteArray bytes = platform::crypto::randomBytes(80 * 1024);
    // Goes from queued to uploading without any request to the server: the killed app had the job
    // in this stage but no URI for its bytes yet.
    const MediaUploadJob cutOff =
        job(roomId, QStringLiteral("cut-off"), MediaUploadKind::image, "dở dang.png", "image/png", bytes)
            .startUploading();
    MediaUploadJournal& journal = MediaUploadJournal::instance();
    journalJob(cutOff, bytes, userId);

    MediaUploadQueue* queue = rooms().mediaUploadQueue();
    ASSERT_TRUE(queue);
    // Asking again must give the same queue; a second one over the same journal would have the
    // same job to resume.
    EXPECT_EQ(rooms().mediaUploadQueue(), queue);
    EXPECT_EQ(awaitStage(queue, cutOff.id(), MediaUploadStage::sent), MediaUploadStage::sent);
    expectPeerDecrypts(roomId, "dở dang.png", "m.image", "image/png", bytes);

    EXPECT_EQ(ourEncryptedEventsIn(roomId), 1);
    // With nothing left to resume, a further start has no reason to send the message again.
    EXPECT_TRUE(awaitTask(journal.loadResumable(userId)).isEmpty());
}

// A kill after the message went to the server but before its answer was
// recorded leaves the job as sending; the next start sends it again, and
// the server takes that for the message it already has.
TEST_F(RoomMediaDevserverTest, AMessageCutOffByAKillIsNotSentTwiceAtTheNextStart)
{
    // A plain room, so that the server's copy of the message can be read and counted by its body.
    const QString roomId = createRoom("Phòng thường");
    const QString userId = QString::fromStdString(client().userId().value_or(""));
    const QByteArray bytes = platform::crypto::randomBytes(8 * 1024);
    const QString uri = QString::fromStdString(awaitTask(client().api()->uploadMedia(bytes, "text/plain", "a.txt")));
    const MediaUploadJob cutOff =
        job(roomId, QStringLiteral("sent-unanswered"), MediaUploadKind::file, "ghi chú.txt", "text/plain", bytes)
            .startUploading()
            .startSending(uri);
    MediaUploadJournal& journal = MediaUploadJournal::instance();
    // Just the row, without the bytes: the job already holds the URI of its upload, so finishing
    // it must not need them.
    ASSERT_EQ(awaitTask(journal.upsert(cutOff, userId)), MediaUploadJournalRejection::none);
    // What the killed app had already sent.
    const std::string type = "m.room.message";
    // The id is derived from the job, so the resumed job arrives at the same one. A homeserver
    // answers a repeated transaction id from the same device with the event it already made, and
    // that is what prevents a second message.
    const std::string txnId = MediaUploadTransport::transactionIdOf(cutOff).toStdString();
    const Json content = MediaUploadTransport::buildContent(nullptr, cutOff, std::nullopt, uri);
    const std::string first = awaitTask(client().api()->sendMessageEvent(roomId.toStdString(), type, txnId, content));

    MediaUploadQueue* queue = rooms().mediaUploadQueue();
    ASSERT_TRUE(queue);
    EXPECT_EQ(awaitStage(queue, cutOff.id(), MediaUploadStage::sent), MediaUploadStage::sent);
    const std::optional<MediaUploadJob> sent = testing::jobIn(queue->snapshot(), cutOff.id());
    ASSERT_TRUE(sent);
    // The repeated request must be answered with the first event id. A new id here would mean that
    // the room got a second message.
    EXPECT_EQ(sent->eventId(), QString::fromStdString(first));
    const Json page = awaitTask(client().api()->messages(roomId.toStdString(), std::nullopt,
                                                         platform::matrix::Direction::Backward, 50));
    int copies = 0;
    // The body is looked at only in events of the message type, as the page also holds the room's
    // state events. A resend under another transaction id would make this 2.
    for (const Json& event : page.value("chunk", Json::array()))
        copies += event.value("type", "") == type && event.at("content").value("body", "") == "ghi chú.txt";
    EXPECT_EQ(copies, 1);
}

// A kill in an encrypted room after the upload but before the message went
// out leaves the job as sending; its attachment key is in the journal,
// sealed, so the next start sends the message once and the peer opens it.
TEST_F(RoomMediaDevserverTest, AnEncryptedUploadCutOffBeforeItsMessageIsSentOnceWithItsJournaledKey)
{
    const QString roomId = encryptedRoomWithPeer("nio-media", "Tệp mã hoá");
    ASSERT_FALSE(roomId.isEmpty());
    const QString userId = QString::fromStdString(client().userId().value_or(""));
    const QByteArray bytes = platform::crypto::randomBytes(32 * 1024);
    // What the killed app had encrypted and uploaded.
    const platform::crypto::EncryptedAttachment attachment = platform::crypto::encryptAttachment(bytes);
    // The server gets the ciphertext under a neutral name and type; the real ones are in the job
    // and reach the peer inside the encrypted message.
    const QString uri = QString::fromStdString(
        awaitTask(client().api()->uploadMedia(attachment.ciphertext, "application/octet-stream", "crypt")));
    const MediaUploadJob cutOff =
        job(roomId, QStringLiteral("uploaded-unsent"), MediaUploadKind::file, "hợp đồng.pdf", "application/pdf", bytes)
            .startUploading()
            .startSending(uri);
    MediaUploadJournal& journal = MediaUploadJournal::instance();
    journalJob(cutOff, bytes, userId);
    // Follows journalJob(), so the key is added to a job the journal already knows. The bytes at
    // the URI open with this key alone: a message pairing that URI with a new key would fail the
    // peer's hash check below.
    ASSERT_TRUE(awaitTask(journal.writeAttachment(cutOff.id(), attachment, userId)));
    // Searched before the queue is asked for, so this covers what the journal itself wrote.
    EXPECT_EQ(filesHolding(attachment.key), QStringList());

    MediaUploadQueue* queue = rooms().mediaUploadQueue();
    ASSERT_TRUE(queue);
    EXPECT_EQ(awaitStage(queue, cutOff.id(), MediaUploadStage::sent), MediaUploadStage::sent);
    expectPeerDecrypts(roomId, "hợp đồng.pdf", "m.file", "application/pdf", bytes);
    EXPECT_EQ(ourEncryptedEventsIn(roomId), 1);
    EXPECT_TRUE(awaitTask(journal.loadResumable(userId)).isEmpty());
}

TEST_F(RoomMediaDevserverTest, DirectAndThreadMediaReachTheNioPeerDecryptableAsTheirMimeTypesSay)
{
    const QString roomId = encryptedRoomWithPeer("nio-media", "Tệp mã hoá");
    ASSERT_FALSE(roomId.isEmpty());
    // The root goes out first because both thread cases need its event id.
    const QString root = awaitTask(rooms().sendTextMessage(roomId, QStringLiteral("Gốc luồng")));
    struct Case {
        // What the peer looks the message up by: the caption where the case gives one, otherwise
        // the file name, as with "sơ đồ.png". The five differ, so no case can find another's
        // message.
        const char* body;
        const char* mimeType;
        const char* msgtype;
        // The lambdas hold the room and root ids by reference, so they must run within this test.
        std::function<QCoro::Task<QString>(QByteArray)> send;
        bool inThread = false;
    };
    const Case cases[] = {
        // Without a MIME type a thread image goes as PNG.
        {"Ảnh trong luồng", "image/png", "m.image",
         [&](QByteArray bytes) {
             return rooms().sendThreadImage(bytes, QStringLiteral("Ảnh trong luồng"), QStringLiteral("luồng.png"),
                                            roomId, root);
         },
         true},
        {"Tài liệu luồng", "application/pdf", "m.file",
         [&](QByteArray bytes) {
             // The blanks and capitals are deliberate: the type must reach the peer as
             // "application/pdf", and it makes the message an m.file although the method is named
             // for images.
             return rooms().sendThreadImage(bytes, QStringLiteral("Tài liệu luồng"), QStringLiteral("luồng.pdf"),
                                            roomId, root, QStringLiteral(" Application/PDF "));
         },
         true},
        {"Ảnh buổi sáng", "image/jpeg", "m.image",
         [&](QByteArray bytes) {
             return rooms().sendImage(bytes, QStringLiteral("Ảnh buổi sáng"), QStringLiteral("sáng.jpg"),
                                      QStringLiteral("image/jpeg"), roomId, 40, 30);
         }},
        {"sơ đồ.png", "image/png", "m.image",
         [&](QByteArray bytes) {
             // The MIME type outweighs the method here too: an image given to sendFile() goes out
             // as m.image. The empty caption leaves the file name as the body.
             return rooms().sendFile(bytes, QStringLiteral("sơ đồ.png"), QStringLiteral("image/png"), roomId,
                                     QString());
         }},
        {"Biên bản họp", "application/pdf", "m.file",
         [&](QByteArray bytes) {
             // Caption and file name differ, and the caption must win as the body.
             return rooms().sendFile(bytes, QStringLiteral("biên bản.pdf"), QStringLiteral("application/pdf"), roomId,
                                     QStringLiteral("Biên bản họp"));
         }},
    };
    for (const Case& sent : cases) {
        SCOPED_TRACE(sent.body);
        const QByteArray bytes = platform::crypto::randomBytes(40 * 1024);
        EXPECT_TRUE(awaitTask(sent.send(bytes)).startsWith(u'$'));
        Json relation;
        expectPeerDecrypts(roomId, sent.body, sent.msgtype, sent.mimeType, bytes, &relation);
        // Media sent outside a thread must carry no relation at all, not merely a different one.
        if (!sent.inThread) {
            EXPECT_TRUE(relation.empty());
            continue;
        }
        EXPECT_EQ(relation.value("rel_type", ""), "m.thread");
        EXPECT_EQ(relation.value("event_id", ""), root.toStdString());
        EXPECT_TRUE(relation.value("is_falling_back", false));
        // The fallback reply points at the root in the second thread case as well, though the
        // first case's message is the newer one in the thread by then.
        EXPECT_EQ(relation.value("m.in_reply_to", Json::object()).value("event_id", ""), root.toStdString());
    }
}

TEST_F(RoomMediaDevserverTest, AnUnknownAudioTypeFollowsTheVoiceFlag)
{
    const QString roomId = createRoom("Phòng thường");
    // Reads the event back from the server, so the checks see what was really sent; the plain room
    // leaves its content readable.
    const auto content = [&](const QString& eventId) {
        return awaitTask(client().api()->event(roomId.toStdString(), eventId.toStdString())).at("content");
    };
    for (const auto& [voice, expected] : {std::pair{true, "audio/ogg"}, std::pair{false, "audio/m4a"}}) {
        // The bytes begin like an Ogg stream in both rounds, yet without the voice flag the type
        // must be audio/m4a. So the flag decides it, not the content.
        const QString eventId = awaitTask(rooms().sendAudio(QByteArrayLiteral("OggS..."), QStringLiteral("ghi âm"),
                                                            QStringLiteral("application/octet-stream"), roomId,
                                                            std::nullopt, voice));
        const Json audio = content(eventId);
        EXPECT_EQ(audio.value("msgtype", ""), "m.audio");
        EXPECT_EQ(audio.at("info").value("mimetype", ""), expected) << voice;
        EXPECT_EQ(audio.contains("org.matrix.msc3245.voice"), voice);
    }
}

// A sender may put any address into its event; only the mxc:// URI goes to
// the homeserver's media API, even an address that would answer with the file.
TEST_F(RoomMediaDevserverTest, OnlyTheEventsMxcUriIsDownloadedNeverAnAddressItsSenderWrote)
{
    const QString roomId = createRoom("Phòng thường");
    const QByteArray bytes = platform::crypto::randomBytes(4 * 1024);
    const std::string uri = awaitTask(client().api()->uploadMedia(bytes, "image/png", "a.png"));
    const std::optional<MxcUri> mxc = MxcUri::parse(QString::fromStdString(uri));
    ASSERT_TRUE(mxc);
    // The server's own download address for the same file, so the second case differs from the
    // first just in how the file is named.
    const QString address = server_.url().toString() + u'/' + mxc->downloadPath("v3");
    const std::pair<std::string, bool> cases[] = {{uri, true}, {address.toStdString(), false}};
    for (const auto& [url, fetched] : cases) {
        SCOPED_TRACE(url);
        const std::string type = "m.room.message";
        // Gives "image-1" and "image-0". With one id for both, the server would take the second
        // message for a repeat and answer with the first event, and the address would never be
        // tried.
        const std::string txnId = "image-" + std::to_string(fetched);
        const Json image = {{"msgtype", "m.image"}, {"body", "a.png"}, {"url", url}};
        const std::string eventId = awaitTask(client().api()->sendMessageEvent(roomId.toStdString(), type, txnId, image));
        // The message passed in has an event id and no address, so the URL can come only from the
        // event itself.
        const std::optional<QByteArray> received =
            awaitTask(rooms().getMediaBytes(roomId, TimelineMessage{.eventId = QString::fromStdString(eventId)}));
        // The refused address must give nullopt, not empty bytes.
        EXPECT_EQ(received, fetched ? std::optional(bytes) : std::nullopt);
    }
}

TEST_F(RoomMediaDevserverTest, ASendIntentEndsWithItsSessionAndIgnoresTheRoom)
{
    const std::optional<QString> userId = QString::fromStdString(client().userId().value_or(""));
    // The room is given when the intent is captured, but isCurrent() takes just a session and a
    // user, so moving to another room cannot end it.
    const MediaSendIntent intent = MediaSendIntent::capture(session(), userId, QStringLiteral("!a:localhost"));
    EXPECT_TRUE(intent.isCurrent(session(), userId));
    EXPECT_FALSE(intent.isCurrent(session(), QStringLiteral("@other:localhost")));
    EXPECT_FALSE(intent.isCurrent(session(), std::nullopt));

    awaitTask(session().logout());
    // The user id is the same as in the first check, so it is the logout that ends the intent.
    EXPECT_FALSE(intent.isCurrent(session(), userId));
    // Without a logged-in session there is no queue, and callers must expect a null pointer.
    EXPECT_EQ(rooms().mediaUploadQueue(), nullptr);
}

} // namespace
} // namespace tessaly::core
