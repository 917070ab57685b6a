#include "platform/crypto/secure_random.h"
#include "platform/crypto/sha256.h"
#include "platform/http/http_client.h"
#include "platform/matrix/matrix_api.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/e2ee_peer_process.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/process_runner.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <csignal>
#include <gtest/gtest.h>
#include <sys/types.h>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using testing::awaitTask;

// The app runs in a child process over a data folder and the credential
// store, sending into an encrypted room with a matrix-nio peer; the server
// takes every upload and every new message only a while later, so that the
// test can kill the app in the middle of either. The app started again must finish
// the send, and the peer must get one message it can open.
class MediaSendKillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        const std::optional<std::string> userId = testing::registerDevserverAccount(server_.url(), user_, kPassword);
        const std::optional<std::string> peerId = testing::registerDevserverAccount(server_.url(), peerUser_, kPassword);
        ASSERT_TRUE(userId && peerId);
        userId_ = *userId;
        // A device of our own without keys, for reading the room as the server has it.
        api_ = std::make_unique<platform::matrix::MatrixApi>(http_, server_.url());
        api_->setAccessToken(awaitTask(api_->loginWithPassword(user_, kPassword, "reader")).accessToken);
        const Json encryption = {
            {"type", "m.room.encryption"}, {"state_key", ""}, {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}};
        Json body = {{"name", "Tệp giữa chừng"}, {"invite", {*peerId}}, {"initial_state", {encryption}}};
        roomId_ = QString::fromStdString(awaitTask(api_->createRoom(body)));
        ASSERT_TRUE(testing::ok(peer_.run({{"command", "login"}, {"url", server_.url().toString().toStdString()},
                                           {"user", peerUser_}, {"password", kPassword},
                                           {"store", peerStore_.path().toStdString()}})));
        ASSERT_TRUE(testing::ok(peer_.run({{"command", "join"}, {"room_id", roomId_.toStdString()}})));

        const testing::ProcessResult login = runApp({QStringLiteral("login"), roomId_});
        ASSERT_EQ(login.exitCode, 0) << login.standardOutput.toStdString() << login.standardError.toStdString();
        ASSERT_TRUE(testing::ok(peer_.run({{"command", "await_devices"}, {"user", userId_}, {"count", 1},
                                           {"timeout", testing::kAwaitCeilingSeconds}})));
    }
    void TearDown() override
    {
        // Leaves nothing of the account in the credential store.
        runApp({QStringLiteral("logout"), roomId_});
    }

    QStringList appArguments(const QStringList& command) const
    {
        return QStringList{data_.path(), keychainService_, server_.url().toString(), QString::fromStdString(user_)}
            + command;
    }

    QProcessEnvironment appEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TESSALY_APP_PASSWORD"), QString::fromLatin1(kPassword));
        return environment;
    }

    testing::ProcessResult runApp(const QStringList& command) const
    {
        QMap<QString, QString> environment;
        environment.insert(QStringLiteral("TESSALY_APP_PASSWORD"), QString::fromLatin1(kPassword));
        return testing::runProcess({.program = QStringLiteral(TESSALY_MEDIA_SEND_APP_PATH),
                                    .arguments = appArguments(command),
                                    .environment = environment});
    }

    QString pickedFile(const char* name, const QByteArray& bytes) const
    {
        const QString path = data_.filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    }

    // Starts the app on the file and kills it once it said that line.
    void killWhenAppSays(const QStringList& command, const QByteArray& line)
    {
        QProcess app;
        app.setProcessEnvironment(appEnvironment());
        app.start(QStringLiteral(TESSALY_MEDIA_SEND_APP_PATH), appArguments(command));
        ASSERT_TRUE(app.waitForStarted(testing::kAwaitCeilingMs)) << app.errorString().toStdString();
        QByteArray output;
        while (!output.contains(line) && app.waitForReadyRead(testing::kAwaitCeilingMs))
            output += app.readAllStandardOutput();
        ASSERT_TRUE(output.contains(line)) << output.toStdString() << app.readAllStandardError().toStdString();
        ::kill(pid_t(app.processId()), SIGKILL);
        ASSERT_TRUE(app.waitForFinished(testing::kAwaitCeilingMs));
        EXPECT_EQ(app.exitStatus(), QProcess::CrashExit);
    }

    // The app started again: the event id it sent the job's message as.
    QString resume(const QString& jobId) const
    {
        const testing::ProcessResult resumed = runApp({QStringLiteral("resume"), roomId_, jobId});
        EXPECT_EQ(resumed.exitCode, 0) << resumed.standardOutput.toStdString() << resumed.standardError.toStdString();
        const QString said = QString::fromUtf8(resumed.standardOutput).trimmed().section(u'\n', -1);
        EXPECT_TRUE(said.startsWith(QStringLiteral("sent ") + jobId + QStringLiteral(" $"))) << said.toStdString();
        return said.section(u' ', 2, 2);
    }

    // Our encrypted events in the room, as the server holds them.
    std::vector<std::string> ourEncryptedEvents() const
    {
        const Json page = awaitTask(
            api_->messages(roomId_.toStdString(), std::nullopt, platform::matrix::Direction::Backward, 50));
        std::vector<std::string> ids;
        for (const Json& event : page.value("chunk", Json::array()))
            if (event.value("type", "") == "m.room.encrypted" && event.value("sender", "") == userId_)
                ids.push_back(event.value("event_id", ""));
        return ids;
    }

    // The peer opened our message of that file: its type and the hash of its bytes.
    void expectPeerOpens(const char* fileName, const char* msgtype, const QByteArray& bytes)
    {
        const Json fetched = peer_.run({{"command", "fetch_file"}, {"room_id", roomId_.toStdString()},
                                        {"sender", userId_}, {"body", fileName}, {"timeout", testing::kAwaitCeilingSeconds}});
        ASSERT_TRUE(testing::ok(fetched));
        EXPECT_EQ(fetched.value("msgtype", ""), msgtype);
        EXPECT_EQ(fetched.value("sha256", ""), platform::crypto::sha256(bytes).toHex().toStdString());
    }

    static constexpr const char* kPassword = "pw-media-kill";
    testing::TestHomeserver server_{
        {QStringLiteral("--media-upload-delay-ms"), QStringLiteral("2000"), QStringLiteral("--send-delay-ms"),
         QStringLiteral("8000")}};
    const std::string user_ = testing::uniqueLocalpart("an-kill");
    const std::string peerUser_ = testing::uniqueLocalpart("nio-kill");
    const QString keychainService_ = QStringLiteral("TessalyTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QTemporaryDir data_;
    QTemporaryDir peerStore_;
    platform::http::HttpClient http_;
    std::unique_ptr<platform::matrix::MatrixApi> api_;
    std::string userId_;
    QString roomId_;
    testing::E2eePeer peer_{testing::PeerProgram::nio};
};

TEST_F(MediaSendKillTest, AnImageWhoseUploadWasKilledIsSentOnceWhenTheAppStartsAgain)
{
    const QByteArray bytes = platform::crypto::randomBytes(96 * 1024);
    const QString picked = pickedFile("ảnh dở dang.png", bytes);
    killWhenAppSays({QStringLiteral("enqueue"), roomId_, QStringLiteral("killed-upload"), picked,
                     QStringLiteral("image/png")},
                    "uploading killed-upload\n");
    EXPECT_TRUE(ourEncryptedEvents().empty());

    const QString eventId = resume(QStringLiteral("killed-upload"));
    expectPeerOpens("ảnh dở dang.png", "m.image", bytes);
    EXPECT_EQ(ourEncryptedEvents(), std::vector<std::string>({eventId.toStdString()}));
}

// Killed after the upload, while the message was on its way: the server
// never took it, and the app started again sends it once with the bytes
// already uploaded.
TEST_F(MediaSendKillTest, AFileKilledAfterItsUploadIsSentOnceWhenTheAppStartsAgain)
{
    const QByteArray bytes = platform::crypto::randomBytes(48 * 1024);
    const QString picked = pickedFile("báo cáo quý.pdf", bytes);
    killWhenAppSays({QStringLiteral("enqueue"), roomId_, QStringLiteral("killed-send"), picked,
                     QStringLiteral("application/pdf")},
                    "sending killed-send\n");
    EXPECT_TRUE(ourEncryptedEvents().empty());

    const QString eventId = resume(QStringLiteral("killed-send"));
    expectPeerOpens("báo cáo quý.pdf", "m.file", bytes);
    EXPECT_EQ(ourEncryptedEvents(), std::vector<std::string>({eventId.toStdString()}));
}

} // namespace
} // namespace tessaly::core
