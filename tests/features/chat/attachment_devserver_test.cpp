/*
 * Sends attachments and locations against a real server, from the controller's preview through the
 * upload queue into the room. Where the content matters, a second client in the room fetches the
 * message and its hash is compared with that of the local file; the other tests look at the queue,
 * the pending previews, the controller's signals or the room's messages. A send is awaited in two
 * steps: sendingMedia dropping shows that the controller is done, and allSent that the queue has
 * sent its jobs. The geolocation plugin and the controller's inputs are set through static
 * functions, so a test that installs its own must not leave them behind.
 */
#include "core/media/media_upload_mode_store.h"
#include "core/media/media_upload_queue.h"
#include "features/chat/attachments/chat_attachment_controller.h"
#include "features/chat/attachments/pending_upload_previews.h"
#include "platform/crypto/sha256.h"
#include "platform/plugins/geolocation_plugin.h"
#include "tests/core/media/media_upload_queue_waits.h"
#include "tests/core/rooms/encrypted_peer_room.h"
#include "tests/core/temporary_preferences.h"
#include "tests/features/chat/attachment_files.h"
#include "tests/features/chat/scripted_file_selector.h"
#include "tests/support/await_ceiling.h"

#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>

namespace tessaly::features::chat {
namespace {

using core::MatrixRoomService;
using core::MediaUploadStage;
using testing::awaitTask;
using Json = nlohmann::ordered_json;

// Answers every request with the same place; its first two numbers come back in the geo_uri that
// the location test expects.
class FixedPosition : public plugins::GeolocationPlugin {
public:
    std::optional<plugins::GeoPosition> currentPosition() override { return plugins::GeoPosition{10.7769, 106.7009, 8}; }
};

// The attachment controller over the signed-in room service, its upload
// queue and a matrix-nio peer that receives what it sends.
class AttachmentDevserverTest : public core::EncryptedPeerRoomTest {
protected:
    void TearDown() override
    {
        // The location test installs a pointer to a local object. Clearing it here also covers a
        // test that stopped early at a failed ASSERT, so the next test does not meet a dangling
        // pointer.
        MatrixRoomService::setGeolocationPlugin(nullptr);
        rooms().resetForNewAccount(false);
        core::EncryptedPeerRoomTest::TearDown();
    }

    QUrl writeFile(const QString& relative, const QByteArray& bytes)
    {
        return QUrl::fromLocalFile(testing::writeAttachmentFile(files_, relative, bytes));
    }

    // Waits until every job of the room has been sent.
    static bool allSent(core::MediaUploadQueue* queue, qsizetype count)
    {
        return awaitTask(testing::queueReaches(queue, [count](const testing::MediaUploadSnapshot& jobs) {
            qsizetype sent = 0;
            for (const core::MediaUploadJob& job : jobs)
                sent += job.stage() == MediaUploadStage::sent;
            // Counts over the whole queue, including jobs sent earlier, because those stay in the
            // snapshot. A test that sends one file twice therefore waits for 1 and then for 2. A
            // count that is too low would not match once more jobs are sent.
            return sent == count;
        }));
    }

    // Holds the files for as long as the fixture lives, so they are still there while the queue
    // uploads them.
    QTemporaryDir files_;
};

TEST_F(AttachmentDevserverTest, DroppedFilesReachThePeerUnderTheirBaseNamesWithTheCaptionOnTheFirstOnly)
{
    const QString roomId = encryptedRoomWithPeer("nio", "Tệp đính kèm");
    ChatAttachmentController controller;
    controller.setRoomId(roomId);
    // The blanks at both ends are there to be trimmed: " Gửi anh  " has to reach the preview as
    // "Gửi anh".
    controller.setComposerText(QStringLiteral(" Gửi anh  "));
    QSignalSpy previewed(&controller, &ChatAttachmentController::previewRequested);
    QSignalSpy composer(&controller, &ChatAttachmentController::composerTextRequested);
    QSignalSpy scrolled(&controller, &ChatAttachmentController::scrollToBottomRequested);
    QSignalSpy told(&controller, &ChatAttachmentController::snackBarRequested);

    const QByteArray report = "báo cáo quý\n";
    const QByteArray notes = "ghi chú riêng";
    // The files lie in folders, one of them nested, with names outside ASCII; just the last part
    // of each path may turn up as the file name.
    ASSERT_TRUE(controller.handleDroppedUrls({writeFile(QStringLiteral("thư mục/sâu/báo cáo.txt"), report),
                                              writeFile(QStringLiteral("khác/ghi chú.md"), notes)}));
    ASSERT_EQ(previewed.size(), 1);
    EXPECT_EQ(previewed[0][0].toString(), QStringLiteral("Gửi anh"));
    EXPECT_EQ(controller.previewRoomLabel(), QStringLiteral("Tệp đính kèm"));

    controller.confirmPreview(QStringLiteral("Gửi anh"));
    core::MediaUploadQueue* queue = rooms().mediaUploadQueue();
    ASSERT_NE(queue, nullptr);
    ASSERT_TRUE(testing::waitUntil(&controller, &ChatAttachmentController::sendingMediaChanged,
                                   [&] { return !controller.sendingMedia(); }));
    // The streamed text is built only when the check fails. value(0) gives a default for a missing
    // entry, so the expression holds for an empty list too.
    EXPECT_TRUE(told.isEmpty()) << told.value(0).value(0).toString().toStdString();
    ASSERT_EQ(composer.size(), 1);
    // The composer is asked to become empty, since its text went out as the first file's caption.
    EXPECT_EQ(composer[0][0].toString(), QString());
    EXPECT_EQ(scrolled.size(), 1);

    ASSERT_TRUE(allSent(queue, 2));
    const QList<core::MediaUploadJob> jobs = queue->snapshot();
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(jobs[0].fileName(), QStringLiteral("báo cáo.txt"));
    EXPECT_EQ(jobs[0].caption(), QStringLiteral("Gửi anh"));
    EXPECT_EQ(jobs[1].fileName(), QStringLiteral("ghi chú.md"));
    // The second job has no caption at all, which is why its message reads as the file name below.
    EXPECT_FALSE(jobs[1].caption());
    // The ids end in the file's position within the batch, counted from 0.
    EXPECT_TRUE(jobs[0].id().endsWith(QStringLiteral("_0")));
    EXPECT_TRUE(jobs[1].id().endsWith(QStringLiteral("_1")));

    // The first message reads as its caption, the second as its file's base name.
    for (const auto& [body, bytes] : {std::pair{"Gửi anh", report}, std::pair{"ghi chú.md", notes}}) {
        SCOPED_TRACE(body);
        // The peer finds the message by sender and body, so each body has to be unique in the
        // room.
        const Json fetched = peer_.run({{"command", "fetch_file"}, {"room_id", roomId.toStdString()},
                                        {"sender", client().userId().value_or("")}, {"body", body}, {"timeout", testing::kAwaitCeilingSeconds}});
        ASSERT_TRUE(testing::ok(fetched));
        EXPECT_EQ(fetched.value("msgtype", ""), "m.file");
        // Equal hashes show that the peer ended up with exactly the bytes that were written to
        // disk.
        EXPECT_EQ(QString::fromStdString(fetched.value("sha256", "")),
                  QString::fromLatin1(platform::crypto::sha256(bytes).toHex()));
    }
}

TEST_F(AttachmentDevserverTest, EachFileGoesWithTheCaptionTheUserGaveItInThePreview)
{
    const QString roomId = encryptedRoomWithPeer("nio", "Chú thích riêng");
    ChatAttachmentController controller;
    controller.setRoomId(roomId);
    controller.setComposerText(QStringLiteral("Gửi anh"));
    QSignalSpy composer(&controller, &ChatAttachmentController::composerTextRequested);
    const QByteArray second = "tệp thứ hai";
    ASSERT_TRUE(controller.handleDroppedUrls(
        {writeFile(QStringLiteral("một.txt"), "một"), writeFile(QStringLiteral("hai.txt"), second)}));
    ASSERT_TRUE(controller.previewOpen());
    // Paging on keeps the composer's caption with the first file.
    EXPECT_EQ(controller.showPreviewItem(1, QStringLiteral("Gửi anh")), QString());
    // The preview now stands on the second file, so this caption belongs to that one and is
    // trimmed. The first keeps what was passed when paging on.
    controller.confirmPreview(QStringLiteral("  Bảng lương tháng 3 "));
    core::MediaUploadQueue* queue = rooms().mediaUploadQueue();
    ASSERT_NE(queue, nullptr);
    ASSERT_TRUE(testing::waitUntil(&controller, &ChatAttachmentController::sendingMediaChanged,
                                   [&] { return !controller.sendingMedia(); }));
    ASSERT_TRUE(allSent(queue, 2));
    const QList<core::MediaUploadJob> jobs = queue->snapshot();
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(jobs[0].caption(), QStringLiteral("Gửi anh"));
    EXPECT_EQ(jobs[1].caption(), QStringLiteral("Bảng lương tháng 3"));
    // The composer's text was not the caption sent last, so it stays.
    EXPECT_TRUE(composer.isEmpty());
    const Json fetched = peer_.run({{"command", "fetch_file"}, {"room_id", roomId.toStdString()},
                                    {"sender", client().userId().value_or("")}, {"body", "Bảng lương tháng 3"},
                                    {"timeout", testing::kAwaitCeilingSeconds}});
    ASSERT_TRUE(testing::ok(fetched));
    // The body led to the message, and the hash shows that the second file hangs on it, so the
    // captions were not swapped.
    EXPECT_EQ(QString::fromStdString(fetched.value("sha256", "")),
              QString::fromLatin1(platform::crypto::sha256(second).toHex()));
}

TEST_F(AttachmentDevserverTest, ThePreviewStartsFromTheUsersUploadModeAndAQueuedImageShowsItsPictureUntilSent)
{
    testing::TemporaryPreferences prefs;
    const QString userId = QString::fromStdString(client().userId().value_or(""));
    // Stored under a key made from the user's id, and before the preview opens, so that the
    // preview can start from it.
    prefs.store().setString(core::MediaUploadModeStore::storageKeyForUser(userId), QStringLiteral("original"));
    const QString roomId = createRoom("Ảnh chờ gửi");
    ChatAttachmentController controller;
    controller.setRoomId(roomId);
    core::MediaUploadQueue* queue = rooms().mediaUploadQueue();
    ASSERT_NE(queue, nullptr);

    PendingUploadPreviews& previews = PendingUploadPreviews::instance();
    // Filled while the upload runs, because the bytes are dropped once a job is sent and a look
    // after allSent would come too late. As a set it counts a picture once, however often the
    // signal fires.
    QSet<QString> pictured;
    // The previews are a shared instance that outlives this test. The connection ends with this
    // object, which is declared after the set and so destroyed before it; the lambda cannot run on
    // a set that is gone.
    QObject context;
    QObject::connect(&previews, &PendingUploadPreviews::changed, &context, [&] {
        for (const core::MediaUploadJob& job : queue->snapshot())
            if (previews.bytesFor(job.id()))
                pictured.insert(job.fileName());
    });

    const QByteArray picture = testing::pngBytes(24, 16);
    // One picture and one text file, to show that just the picture gets a pending preview.
    ASSERT_TRUE(controller.handleDroppedUrls(
        {writeFile(QStringLiteral("ảnh.png"), picture), writeFile(QStringLiteral("ghi chú.txt"), "chữ")}));
    ASSERT_TRUE(controller.previewOpen());
    // The mode comes from the stored preference.
    EXPECT_EQ(controller.previewUploadMode(), int(core::MediaUploadMode::original));
    controller.setPreviewUploadMode(int(core::MediaUploadMode::alwaysOptimize));
    // 7 is not a mode, so the call changes nothing and the choice made just before stays.
    controller.setPreviewUploadMode(7);
    EXPECT_EQ(controller.previewUploadMode(), int(core::MediaUploadMode::alwaysOptimize));
    controller.confirmPreview(QString());
    ASSERT_TRUE(testing::waitUntil(&controller, &ChatAttachmentController::sendingMediaChanged,
                                   [&] { return !controller.sendingMedia(); }));
    ASSERT_TRUE(allSent(queue, 2));

    const QList<core::MediaUploadJob> jobs = queue->snapshot();
    ASSERT_EQ(jobs.size(), 2);
    // The mode chosen in the preview goes to every job of the batch, the text file included, and
    // overrides the stored preference.
    for (const core::MediaUploadJob& job : jobs)
        EXPECT_EQ(job.uploadMode(), core::MediaUploadMode::alwaysOptimize) << job.fileName().toStdString();
    EXPECT_EQ(pictured, QSet<QString>{QStringLiteral("ảnh.png")});
    for (const core::MediaUploadJob& job : jobs)
        EXPECT_FALSE(previews.bytesFor(job.id())) << "dropped once sent";
    // The prefix and the job's id form the source name of a pending picture; once the bytes are
    // dropped it leads to nothing.
    EXPECT_TRUE(previews.sourceFor(QStringLiteral("veska.pending.") + jobs[0].id()).isEmpty());
}

TEST_F(AttachmentDevserverTest, APickedPhotoGoesUpAsPickedWhenTheUserKeepsTheOriginalAndReencodedOtherwise)
{
    testing::TemporaryPreferences prefs;
    const QString roomId = encryptedRoomWithPeer("nio", "Ảnh gốc");
    ScriptedFileSelector files;
    // The inputs are static and point to a local selector, so they are reset below before it goes
    // out of scope.
    ChatAttachmentController::setInputs({.files = &files});
    ChatAttachmentController controller;
    controller.setRoomId(roomId);
    const QByteArray photo = testing::noisyJpeg(160, 120);
    // The same path answers both picks, so the two uploads start from identical bytes and differ
    // in mode and caption alone.
    files.answer = {testing::writeAttachmentFile(files_, QStringLiteral("ảnh.jpg"), photo)};
    core::MediaUploadQueue* queue = rooms().mediaUploadQueue();
    ASSERT_NE(queue, nullptr);

    // Each caption becomes the body of its message, by which the peer tells the two sends of one
    // file apart.
    const std::pair<core::MediaUploadMode, const char*> sends[] = {{core::MediaUploadMode::original, "giữ nguyên"},
                                                                   {core::MediaUploadMode::autoOptimize, "tối ưu"}};
    for (qsizetype i = 0; i < 2; ++i) {
        controller.pickImages();
        ASSERT_TRUE(controller.previewOpen());
        controller.setPreviewUploadMode(int(sends[i].first));
        controller.confirmPreview(QString::fromUtf8(sends[i].second));
        ASSERT_TRUE(testing::waitUntil(&controller, &ChatAttachmentController::sendingMediaChanged,
                                       [&] { return !controller.sendingMedia(); }));
        // The first photo's job is still in the snapshot on the second round, hence 1 and then 2.
        ASSERT_TRUE(allSent(queue, i + 1));
    }
    ChatAttachmentController::setInputs({});

    const QString pickedHash = QString::fromLatin1(platform::crypto::sha256(photo).toHex());
    for (const auto& [mode, caption] : sends) {
        SCOPED_TRACE(caption);
        const Json fetched = peer_.run({{"command", "fetch_file"}, {"room_id", roomId.toStdString()},
                                        {"sender", client().userId().value_or("")}, {"body", caption},
                                        {"timeout", testing::kAwaitCeilingSeconds}});
        ASSERT_TRUE(testing::ok(fetched));
        EXPECT_EQ(fetched.value("msgtype", ""), "m.image");
        // Compares two truth values, so one line covers both modes: with original the hash must
        // equal that of the picked file, with autoOptimize it must differ.
        EXPECT_EQ(QString::fromStdString(fetched.value("sha256", "")) == pickedHash,
                  mode == core::MediaUploadMode::original);
    }
}

TEST_F(AttachmentDevserverTest, AfterALogoutDuringThePreviewNothingIsQueuedAndTheUserIsToldOnce)
{
    const QString roomId = createRoom("Đăng xuất");
    ChatAttachmentController controller;
    controller.setRoomId(roomId);
    // Both spies are set before the files are dropped, so they also cover the opening of the
    // preview.
    QSignalSpy told(&controller, &ChatAttachmentController::snackBarRequested);
    QSignalSpy sending(&controller, &ChatAttachmentController::sendingMediaChanged);
    ASSERT_TRUE(controller.handleDroppedUrls({writeFile(QStringLiteral("hoá đơn.txt"), "123")}));
    ASSERT_TRUE(controller.previewOpen());

    // The session ends while the preview is open; the files were chosen under an account that is
    // no longer signed in when the user confirms.
    awaitTask(session().logout());
    controller.confirmPreview(QString());
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0][0].toString(), ChatAttachmentController::kSessionChangedText);
    // sendingMedia never changed, so the controller did not even begin to send.
    EXPECT_TRUE(sending.isEmpty());
    EXPECT_FALSE(controller.previewOpen());
}

TEST_F(AttachmentDevserverTest, ALocationIsSentOnlyWithThePositionAndAFailedOneIsShown)
{
    const QString roomId = createRoom("Vị trí");
    ChatAttachmentController controller;
    controller.setRoomId(roomId);
    QSignalSpy told(&controller, &ChatAttachmentController::snackBarRequested);

    // No geolocation plugin has been installed by this test yet, so there is no position and the
    // user is told instead.
    awaitTask(controller.sendLocation(QStringLiteral("current_location"), roomId));
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0][0].toString(), QStringLiteral("Không xác định được vị trí của thiết bị. Vị trí chưa được gửi."));

    FixedPosition position;
    // The plugin is held by pointer, so the object has to outlive the sends that follow.
    MatrixRoomService::setGeolocationPlugin(&position);
    // A kind the controller does not know sends no message and shows no error: the count of snack
    // bars stays at 1 and the list below holds just the other two.
    awaitTask(controller.sendLocation(QStringLiteral("something_else"), roomId));
    awaitTask(controller.sendLocation(QStringLiteral("live_location"), roomId));
    awaitTask(controller.sendLocation(QStringLiteral("current_location"), roomId));
    EXPECT_EQ(told.size(), 1);

    // Reads the room's last events from the server, newest first and at most 20, which leaves room
    // for the events of the room's creation.
    const Json page = awaitTask(
        client().api()->messages(roomId.toStdString(), std::nullopt, platform::matrix::Direction::Backward, 20));
    QStringList sent;
    for (const Json& event : page.value("chunk", Json::array()))
        if (event["content"].value("msgtype", "") == "m.location") {
            // Coordinates are written with six decimals: 10.7769 becomes 10.776900 and 106.7009
            // becomes 106.700900.
            EXPECT_EQ(event["content"].value("geo_uri", ""), "geo:10.776900,106.700900");
            // Prepending turns newest first back into the order of sending, so the live location
            // stands before the current one.
            sent.prepend(QString::fromStdString(event["content"].value("body", "")));
        }
    EXPECT_EQ(sent, QStringList({"📍 Chia sẻ vị trí trực tiếp (1 giờ)", "Vị trí hiện tại"}));

    // The position is available now, so what fails is the sending to a room the account does not
    // know. Its text is only required not to be empty.
    awaitTask(controller.sendLocation(QStringLiteral("current_location"), QStringLiteral("!unknown:devserver")));
    ASSERT_EQ(told.size(), 2);
    EXPECT_FALSE(told[1][0].toString().isEmpty());
}

} // namespace
} // namespace tessaly::features::chat
