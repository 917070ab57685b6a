/*
 * Runs MediaSaver against a test homeserver and checks the saved bytes, the snack bar texts and
 * the error kinds that come back. SetUp signs a new account in through the shared MatrixService;
 * the tests then create a room, put content on the server with the helpers below and pass the
 * event id, name, URL and room id on to the saver. An event the room knows leads to the attachment
 * through the room service, while a made-up event id leaves only the URL to download from. The
 * session is shared by the whole process, so the data folder and the secure store have to be in
 * place before it is initialised, and TearDown disposes the client again.
 */
#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "core/matrix/matrix_service_error.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/media/media_direct_download.h"
#include "core/rooms/media/media_saver.h"
#include "platform/matrix/matrix_client.h"
#include "stub_http_server.h"
#include "tests/core/rooms/media/media_saver_fixture.h"
#include "tests/core/temporary_preferences.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/next_signal.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using namespace std::chrono_literals;
using testing::awaitTask;
using testing::MediaFoldersScope;
using testing::RecordingSnackBarHost;
using testing::StubHttpServer;
using testing::StubRequest;
using testing::StubResponse;
using Json = nlohmann::ordered_json;

// A signed-in account on the test homeserver, with the room service in place.
class MediaSaverDevserverTest : public ::testing::Test {
protected:
    // The order matters: server, data folder, credential store, session, account, room service. A
    // failed ASSERT here makes googletest skip the test body, so the tests may rely on a signed-in
    // session.
    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        // Has to come before initialize(), so that a data folder looked up from then on is this
        // test's own.
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
        MatrixSecureStore::setSharedForTesting(std::make_unique<MatrixSecureStore>(storage_));
        awaitTask(session().initialize());
        const QString homeserver = server_.url().toString();
        const QString user = QString::fromStdString(testing::uniqueLocalpart("saver"));
        const QString password = QStringLiteral("pw-saver-123");
        awaitTask(session().registerAccount(homeserver, user, password));
        // Whether registration worked is read from the session, since the result of
        // registerAccount() is not looked at.
        ASSERT_TRUE(session().isLoggedIn());
        // Asking for the instance is what puts the service in place; the saver is later handed
        // only ids, never the service itself.
        rooms_ = &MatrixRoomService::instance(session());
    }

    void TearDown() override { awaitTask(session()._disposeCurrentClient()); }

    static MatrixService& session() { return MatrixService::instance(); }
    platform::matrix::MatrixApi& api() { return *session().client().api(); }

    // Returns only after the room has come back through sync, not as soon as the server has
    // answered, because the client looks rooms up in its own store.
    std::string createRoom(bool encrypted)
    {
        Json body = {{"name", "Files"}};
        // As initial state the encryption event is part of the room from its creation, so no
        // second request or further wait is needed.
        if (encrypted)
            body["initial_state"] = Json::array(
                {{{"type", "m.room.encryption"}, {"state_key", ""}, {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}}});
        const std::string roomId = awaitTask(api().createRoom(body));
        awaitRoomInStore(roomId);
        return roomId;
    }

    // Sync has brought the room into the client's store.
    void awaitRoomInStore(const std::string& roomId)
    {
        // ASSERT_TRUE compiles only in a function that returns void, so the wait can't stand in
        // createRoom() itself. A timeout leaves this helper and marks the test as failed.
        auto& client = session().client();
        ASSERT_TRUE(testing::waitUntil(&client, &platform::matrix::MatrixClient::synced,
                                       [&] { return client.getRoomById(roomId).has_value(); }));
    }

    std::string upload(const QByteArray& bytes, const std::string& name)
    {
        return awaitTask(session().client().uploadContent(bytes, name));
    }

    // Goes straight to the client API with the content as given, even for an encrypted room. A
    // homeserver answers a repeated transaction id with the earlier event instead of making a new
    // one, so the counter moves on before each send: t1, t2 and so on. It may start over in the
    // next test because each one signs in with its own account.
    QString send(const std::string& roomId, const Json& content)
    {
        const std::string type = "m.room.message";
        const std::string txn = "t" + std::to_string(++txn_);
        return QString::fromStdString(awaitTask(api().sendMessageEvent(roomId, type, txn, content)));
    }

    // The shape of an unencrypted attachment, with the mxc URI directly under "url". An encrypted
    // one carries it inside "file", as the test for the key that isn't there builds by hand.
    static Json fileContent(const std::string& mxc, const std::string& name)
    {
        return {{"msgtype", "m.file"}, {"body", name}, {"url", mxc}};
    }

    // TearDown runs before these members are destroyed, so the client is disposed while its
    // server, storage and folders still exist.
    testing::TestHomeserver server_;
    QTemporaryDir data_;
    testing::TemporaryPreferences preferences_;
    testing::InMemorySecureStorage storage_;
    MediaFoldersScope folders_;
    RecordingSnackBarHost host_;
    MatrixRoomService* rooms_ = nullptr;
    int txn_ = 0;
};

TEST_F(MediaSaverDevserverTest, AnAttachmentIsSavedWithItsOwnBytes)
{
    const QByteArray bytes("%PDF-1.7 minutes of the meeting");
    const std::string roomId = createRoom(false);
    const std::string mxc = upload(bytes, "minutes.pdf");
    const QString eventId = send(roomId, fileContent(mxc, "minutes.pdf"));
    const QString name = QStringLiteral("minutes.pdf");
    const QString url = QString::fromStdString(mxc);
    const QString room = QString::fromStdString(roomId);

    // The null argument is the screen from which a host could be looked up; here the host is
    // passed directly after it.
    const MediaDownloadResult result = awaitTask(MediaSaver::downloadAndSave(eventId, name, url, room, nullptr, &host_));
    ASSERT_TRUE(result.isSuccess) << result.errorMessage.value_or(QString()).toStdString();
    EXPECT_EQ(MediaFoldersScope::read(*result.path), bytes);
    // The event sent above names no MIME type and the call passes none, so this one is derived
    // along the way.
    EXPECT_EQ(result.mimeType, QStringLiteral("application/pdf"));
    EXPECT_EQ(host_.texts(), (QStringList{QStringLiteral("Đang tải minutes.pdf..."),
                                          QStringLiteral("Đã lưu minutes.pdf vào Thư mục Tải xuống")}));

    // Without any host it saves all the same, silently.
    const MediaDownloadResult silent = awaitTask(MediaSaver::downloadAndSave(eventId, name, url, room));
    ASSERT_TRUE(silent.isSuccess);
    // The first save already took minutes.pdf, so this copy gets a number instead of replacing it.
    EXPECT_EQ(silent.filename, QStringLiteral("minutes_1.pdf"));
    EXPECT_EQ(MediaFoldersScope::read(*silent.path), bytes);
    // Still the two notices of the first call, progress and saved; the call without a host added
    // none.
    EXPECT_EQ(host_.shown.size(), 2u);
}

TEST_F(MediaSaverDevserverTest, APlainRoomFallsBackToTheMediaUrl)
{
    const QByteArray bytes("png bytes");
    const std::string roomId = createRoom(false);
    const QString url = QString::fromStdString(upload(bytes, "pic.png"));
    // Well formed and on this server's name, but no such event was sent, so the bytes can come
    // only from the mxc URL.
    const QString unknownEvent = QStringLiteral("$unknown:") + server_.url().host();
    const QString name = QStringLiteral("pic.png");
    const QString room = QString::fromStdString(roomId);
    const MediaDownloadResult result = awaitTask(MediaSaver::downloadAndSave(unknownEvent, name, url, room));
    ASSERT_TRUE(result.isSuccess) << result.errorMessage.value_or(QString()).toStdString();
    EXPECT_EQ(MediaFoldersScope::read(*result.path), bytes);
}

// The three addresses fail in different ways: a local file, media the server doesn't have, and an
// mxc URI without a media id. The caller sees the same error kind and text for each.
TEST_F(MediaSaverDevserverTest, OnlyHttpAnswersOf200AreSaved)
{
    const std::string roomId = createRoom(false);
    const QString unknownEvent = QStringLiteral("$unknown:") + server_.url().host();
    const QString room = QString::fromStdString(roomId);
    QTemporaryDir local;
    // The file exists and can be read, so the refusal comes from the kind of address and not from
    // an absent file.
    QFile secret(local.filePath(QStringLiteral("secret.txt")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("local secret");
    // Closing writes out the buffered text, so the content is really on disk when the saver is
    // given its address.
    secret.close();
    const QString missingMedia = server_.url().toString() + QStringLiteral("/_matrix/media/v3/download/x/missing");
    const QString urls[] = {QUrl::fromLocalFile(secret.fileName()).toString(), missingMedia,
                            QStringLiteral("mxc://bad")};
    for (const QString& url : urls) {
        SCOPED_TRACE(url.toStdString());
        const QString name = QStringLiteral("notes.txt");
        const MediaDownloadResult result =
            awaitTask(MediaSaver::downloadAndSave(unknownEvent, name, url, room, nullptr, &host_));
        EXPECT_FALSE(result.isSuccess);
        EXPECT_EQ(result.errorKind, MediaDownloadErrorKind::notFound);
        EXPECT_EQ(host_.texts().last(),
                  QStringLiteral("Không tìm thấy nội dung tệp tin \"notes.txt\" trên máy chủ."));
    }
    // Checked once after the loop, so it covers what each of the three attempts might have left
    // behind.
    EXPECT_TRUE(folders_.downloadedFiles().isEmpty());
}

TEST_F(MediaSaverDevserverTest, ADirectDownloadOverTheServersUploadLimitFailsAndLeavesNoFile)
{
    // Read from the server instead of being written down here, so the test follows the server's
    // configuration.
    const qint64 limit = awaitTask(api().mediaConfig()).at("m.upload.size").get<qint64>();
    // Only a server limit below the fallback proves anything: refusing limit + 1 bytes then shows
    // that the server's figure was applied and not the built-in one.
    ASSERT_LT(limit, media_direct_download::kFallbackLimitBytes);
    // Sent without a length, so only the bytes themselves go past the limit.
    StubResponse big{200, QByteArray(limit + 1, 'x'), "application/octet-stream"};
    big.declaresLength = false;
    // The handler holds big by reference and returns a copy for each request, so a later change to
    // big changes what the next download receives.
    StubHttpServer files([&](const StubRequest&) { return big; });
    const QString room = QString::fromStdString(createRoom(false));
    // With no such event the saver turns to the URL, which points at the stub and not at the
    // homeserver.
    const QString unknownEvent = QStringLiteral("$unknown:") + server_.url().host();
    const QString url = files.url().toString() + QStringLiteral("/big.bin");
    const QString name = QStringLiteral("big.bin");

    const MediaDownloadResult result =
        awaitTask(MediaSaver::downloadAndSave(unknownEvent, name, url, room, nullptr, &host_));
    EXPECT_FALSE(result.isSuccess);
    // The division drops the remainder, so the text shows whole units of 1024 * 1024 bytes: a
    // limit of 52428800 would read as 50 MB.
    const QString tooLarge = QStringLiteral("Tệp tin \"big.bin\" quá lớn để tải về (giới hạn ")
        + QString::number(limit / (1024 * 1024)) + QStringLiteral(" MB).");
    EXPECT_EQ(result.errorMessage, tooLarge);
    EXPECT_EQ(host_.texts().last(), tooLarge);
    // The excess shows only while the body is arriving, so this also rules out a partly written
    // file.
    EXPECT_TRUE(folders_.downloadedFiles().isEmpty());

    // One byte less is saved whole.
    big.body.chop(1);
    const MediaDownloadResult saved = awaitTask(MediaSaver::downloadAndSave(unknownEvent, name, url, room));
    ASSERT_TRUE(saved.isSuccess) << saved.errorMessage.value_or(QString()).toStdString();
    // Exactly limit bytes pass, so the limit itself is still allowed and only a larger body is
    // refused.
    EXPECT_EQ(QFileInfo(*saved.path).size(), limit);
}

TEST_F(MediaSaverDevserverTest, AnEncryptedAttachmentWithoutItsKeyIsNeverSavedAsCiphertext)
{
    const QByteArray ciphertext("\x8f\x01\xe2 ciphertext");
    const std::string roomId = createRoom(true);
    const std::string mxc = upload(ciphertext, "photo.jpg");
    Json content = {{"msgtype", "m.image"}, {"body", "photo.jpg"}};
    // The entry has the address, version and IV but no "key", so the uploaded bytes can't be
    // turned back into the picture.
    content["file"] = {{"url", mxc}, {"v", "v2"}, {"iv", "AAAAAAAAAAAAAAAAAAAAAA"}};
    const QString eventId = send(roomId, content);
    const QString name = QStringLiteral("photo.jpg");
    // This address does lead to bytes on the server. Falling back to it, as happens in a plain
    // room, would succeed and store the ciphertext as photo.jpg, which is what the expectations
    // below rule out.
    const QString url = QString::fromStdString(mxc);
    const QString room = QString::fromStdString(roomId);

    const MediaDownloadResult result = awaitTask(MediaSaver::downloadAndSave(eventId, name, url, room, nullptr, &host_));
    EXPECT_FALSE(result.isSuccess);
    // Not notFound: the user is told about the absent key rather than about an absent file.
    EXPECT_EQ(result.errorKind, MediaDownloadErrorKind::decryptionFailed);
    EXPECT_EQ(host_.texts().last(),
              QStringLiteral("Không thể giải mã tệp tin \"photo.jpg\" do thiết bị chưa có khoá bảo mật."));
    EXPECT_TRUE(folders_.downloadedFiles().isEmpty());

    // Nor is it handed out for sharing.
    const MediaDownloadResult shared = awaitTask(MediaSaver::prepareDecryptedFileForShare(eventId, name, room));
    EXPECT_FALSE(shared.isSuccess);
    EXPECT_EQ(shared.errorKind, MediaDownloadErrorKind::decryptionFailed);
}

TEST_F(MediaSaverDevserverTest, ASharedCopyComesFromTheRoomService)
{
    const QByteArray bytes("voice bytes");
    const std::string roomId = createRoom(false);
    // The share call below takes no URL, so the event sent here is its only way to the bytes.
    const QString eventId = send(roomId, fileContent(upload(bytes, "voice.ogg"), "voice.ogg"));
    const QString name = QStringLiteral("voice.ogg");
    const QString room = QString::fromStdString(roomId);
    const MediaDownloadResult shared = awaitTask(MediaSaver::prepareDecryptedFileForShare(eventId, name, room));
    ASSERT_TRUE(shared.isSuccess);
    // Only the folder is fixed here; the naming of share copies is covered by the tests that pass
    // the bytes in directly.
    EXPECT_TRUE(shared.path->startsWith(folders_.shareFolder() + u'/'));
    EXPECT_EQ(MediaFoldersScope::read(*shared.path), bytes);
}

// The two calls report the same state differently: saving turns it into a failed result with a
// notice, while sharing throws, so a caller that shares has to be ready to catch
// MatrixServiceError.
TEST_F(MediaSaverDevserverTest, WithoutAClientSavingFailsAndSharingRaises)
{
    const std::string roomId = createRoom(false);
    const QString eventId = send(roomId, fileContent(upload(QByteArray("x"), "a.jpg"), "a.jpg"));
    // The room and event are made first because that needs the client. TearDown disposes once
    // more, so the call has to cope with a client that is already gone.
    awaitTask(session()._disposeCurrentClient());
    const QString name = QStringLiteral("a.jpg");
    const QString room = QString::fromStdString(roomId);
    // Left empty, so there is no address to fall back to either.
    const QString url;

    const MediaDownloadResult result = awaitTask(MediaSaver::downloadAndSave(eventId, name, url, room, nullptr, &host_));
    EXPECT_FALSE(result.isSuccess);
    EXPECT_EQ(result.errorKind, MediaDownloadErrorKind::unknown);
    EXPECT_EQ(host_.texts().last(), QStringLiteral("Không thể tải tệp tin \"a.jpg\". Vui lòng thử lại sau."));
    EXPECT_THROW(awaitTask(MediaSaver::prepareDecryptedFileForShare(eventId, name, room)), MatrixServiceError);
}

} // namespace
} // namespace tessaly::core
