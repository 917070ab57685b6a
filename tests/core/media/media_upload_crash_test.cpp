/*
 * Kills a process during an upload and lets a second one finish the job from what the first left
 * on disk. The two share the data folder, the credential store's service name and the account, all
 * passed as arguments by the test. Between the runs the test reads the journal database and the
 * byte folder directly; after the second it checks the room on the development server. The message
 * must be there once, with the original bytes, and the journal must be empty.
 */
#include "core/media/media_upload_journal.h"
#include "platform/crypto/secure_random.h"
#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/secure_storage_plugin.h"
#include "platform/storage/sqlite_database.h"
#include "tests/core/media/media_upload_devserver_fixture.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/process_runner.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <csignal>
#include <sys/types.h>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using testing::awaitTask;

// The queue runs in a child process that is killed in the middle of an
// upload; a second process over the same journal and credential store must
// finish the job.
class MediaUploadCrashTest : public MediaUploadDevserverFixture {
protected:
    // Opens a journal over the same folder and credential store that the child processes used. The
    // members it borrows are destroyed only after TearDown.
    void TearDown() override
    {
        // The account's key lives in the real credential store; leave nothing behind.
        MediaUploadJournal journal([this] { return data_.path(); }, *keychain_);
        awaitTask(journal.clearAccount(QString::fromStdString(login_.userId)));
    }

    // The order is fixed, as the values carry no names; the enqueue run appends the picked file at
    // the end. The access token is not among them: command lines show up in process listings, so
    // it travels in the environment.
    QStringList arguments(const QString& mode) const
    {
        return {mode,
                data_.path(),
                service_,
                server_.url().toString(),
                QString::fromStdString(login_.userId),
                QString::fromStdString(roomId_)};
    }

    QMap<QString, QString> environment() const
    {
        return {{QStringLiteral("TESSALY_RUNNER_ACCESS_TOKEN"), QString::fromStdString(login_.accessToken)}};
    }

    // Opens the database anew on each call, so it sees what is on disk at that moment. It reads
    // the first column of the first row, so the query has to return one.
    qint64 count(const std::string& sql) const
    {
        platform::SqliteDatabase db((data_.path() + QStringLiteral("/veska_media_upload_journal.db")).toStdString());
        platform::SqliteStatement statement = db.prepare(sql);
        statement.step();
        return statement.int64(0);
    }

    QString byteFolder() const
    {
        return data_.path() + QStringLiteral("/veska_media_upload_temp/")
            + MediaUploadJournal::userKeyOf(QString::fromStdString(login_.userId));
    }

    // The room's media messages, newest first.
    std::vector<Json> mediaMessages()
    {
        // Without a starting token, reading backward begins at the newest event.
        const std::optional<std::string> newest;
        const Json page = awaitTask(api_->messages(roomId_, newest, platform::matrix::Direction::Backward, 100));
        std::vector<Json> found;
        for (const Json& event : page.at("chunk")) {
            if (event.value("type", "") == "m.room.message" && event.at("content").value("msgtype", "") == "m.image")
                found.push_back(event);
        }
        return found;
    }

    QTemporaryDir data_;
    // A random name per test keeps its keys apart from other runs and from a real account. Both
    // child processes receive the same name, so the second can find the key stored by the first.
    const QString service_ = QStringLiteral("TessalyTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Built from service_, so it has to be declared after it.
    const std::unique_ptr<plugins::SecureStoragePlugin> keychain_ = plugins::createKeychainSecureStorage(service_);
    const QString runner_ = QStringLiteral(TESSALY_UPLOAD_RUNNER_PATH);
};

TEST_F(MediaUploadCrashTest, AJobKilledMidUploadIsRestoredFinishedAndNothingIsLost)
{
    // Random content, so an equal download at the end means these very bytes arrived.
    const QByteArray picture = platform::crypto::randomBytes(512 * 1024);
    const QString picked = data_.filePath(QStringLiteral("picked.png"));
    {
        // The inner block closes the file, so all of it is written before the child starts
        // reading.
        QFile file(picked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(picture), picture.size());
    }

    QProcess child;
    QProcessEnvironment childEnvironment = QProcessEnvironment::systemEnvironment();
    childEnvironment.insert(QStringLiteral("TESSALY_RUNNER_ACCESS_TOKEN"), QString::fromStdString(login_.accessToken));
    child.setProcessEnvironment(childEnvironment);
    child.start(runner_, arguments(QStringLiteral("enqueue")) << picked);
    ASSERT_TRUE(child.waitForStarted(testing::kAwaitCeilingMs)) << child.errorString().toStdString();
    QByteArray output;
    // Output can arrive in pieces, so it is gathered until the marker line appears. The loop also
    // ends if the child falls silent or exits; the check below then fails and prints what was
    // said.
    while (!output.contains("uploading\n") && child.waitForReadyRead(testing::kAwaitCeilingMs))
        output += child.readAllStandardOutput();
    // The kill must come after this marker, when the job is in progress. SIGKILL cannot be caught,
    // so the child gets no chance to tidy up or save anything more.
    ASSERT_TRUE(output.contains("uploading\n")) << output.toStdString() << child.readAllStandardError().toStdString();
    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(testing::kAwaitCeilingMs));
    // Confirms that the signal ended the child and that it did not finish by itself.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    // What the dead process left: the job mid-upload and its sealed bytes.
    EXPECT_EQ(count("SELECT COUNT(*) FROM media_upload_journal WHERE stage = 'uploading'"), 1);
    // The stored bytes are 16 longer than the picture: 524288 becomes 524304.
    EXPECT_EQ(count("SELECT bytes_length FROM media_upload_journal"), picture.size() + 16);
    EXPECT_EQ(QDir(byteFolder()).entryList(QDir::Files).size(), 1);
    // Nothing has reached the room yet, so a message found later comes from the second process.
    EXPECT_TRUE(mediaMessages().empty());

    // The picked file is not passed this time: the job has to come from the journal.
    const testing::ProcessResult resumed = testing::runProcess(
        {.program = runner_, .arguments = arguments(QStringLiteral("resume")), .environment = environment()});
    ASSERT_TRUE(resumed.started) << resumed.startError.toStdString();
    ASSERT_EQ(resumed.exitCode, 0) << resumed.standardOutput.toStdString() << resumed.standardError.toStdString();
    // The line has three parts separated by spaces, and section 2 is the event id: "sent
    // crash-photo $abc" gives "$abc".
    const QString said = QString::fromUtf8(resumed.standardOutput).trimmed();
    ASSERT_TRUE(said.startsWith(QStringLiteral("sent crash-photo $"))) << said.toStdString();
    const QString eventId = said.section(u' ', 2, 2);

    // One message, with everything the user picked and typed.
    const std::vector<Json> messages = mediaMessages();
    // Exactly one: resuming must neither lose the message nor send it twice.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].at("event_id"), eventId.toStdString());
    const Json& content = messages[0].at("content");
    EXPECT_EQ(content.at("body"), "Ảnh không được mất");
    EXPECT_EQ(content.at("filename"), "ảnh trước sự cố.png");
    EXPECT_EQ(content.at("info").at("size"), picture.size());
    EXPECT_EQ(content.at("info").at("w"), 64);
    // The server returns the picture as picked, not the longer form kept in the journal folder.
    EXPECT_EQ(awaitTask(api_->downloadMedia(content.at("url").get<std::string>())), picture);

    // And the journal is done with it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM media_upload_journal"), 0);
    EXPECT_TRUE(QDir(byteFolder()).entryList(QDir::Files).isEmpty());
}

} // namespace
} // namespace tessaly::core
