/*
 * Checks what the devserver keeps in its database across a restart and who may read the files.
 * State is written through the HTTP interface, the server is restarted, and the same token, ids
 * and password are then used again. The second fixture changes the process umask around its test
 * to check file modes.
 */
#include "tests/devserver/devserver_fixture.h"
#include "tests/support/file_mode.h"

#include <QDir>

#include <sys/stat.h>

namespace tessaly::devserver::testing {
namespace {

using PersistenceTest = WithDatabase<DevserverTest>;

TEST_F(PersistenceTest, AccountsRoomsAndMediaSurviveARestart)
{
    const std::string token = registerUser("an", "an-pass");
    const std::string roomId = createRoom(token, {{"name", "Phòng Kinh doanh"}});
    const std::string eventId = sendText(token, roomId, "lưu lại", "p1");
    HttpConnection upload(port_);
    ASSERT_TRUE(upload.sendRaw(HttpConnection::buildRequest("POST", "/_matrix/media/v3/upload", "bytes", token, "text/plain")));
    const auto uploaded = upload.readResponse();
    ASSERT_TRUE(uploaded.has_value());
    const std::string uri = uploaded->json().value("content_uri", "");
    ASSERT_FALSE(uri.empty());

    restartServer();
    // A fatal failure inside a helper only leaves that helper, so the test has to stop itself
    // here.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(call("GET", "/_matrix/client/v3/account/whoami", nullptr, token).status, 200);
    EXPECT_EQ(call("POST", "/_matrix/client/v3/login", {{"type", "m.login.password"}, {"user", "an"}, {"password", "an-pass"}}).status,
              200);
    const Json event = call("GET", "/_matrix/client/v3/rooms/" + path(roomId) + "/event/" + path(eventId), nullptr, token).json();
    EXPECT_EQ(event["content"]["body"], "lưu lại");
    // Sending again under transaction id p1 must return the first event's id instead of adding a
    // second event.
    EXPECT_EQ(sendText(token, roomId, "lưu lại", "p1"), eventId) << "transactions are remembered too";
    EXPECT_NE(sendText(token, roomId, "mới", "p2"), eventId);
    const HttpResult media = call("GET", "/_matrix/media/v3/download/localhost/" + QByteArray::fromStdString(uri.substr(16)));
    EXPECT_EQ(media.body, "bytes");
}

// The server starts under the umask most desktops use.
class PrivateDatabaseTest : public PersistenceTest {
protected:
    // With 022 a file created as 0666 ends up 0644, so the 0600 expected below can't come from the
    // umask.
    PrivateDatabaseTest() : previous_(::umask(022)) {}
    // The umask belongs to the whole process, so later tests would inherit it if it weren't put
    // back.
    ~PrivateDatabaseTest() override { ::umask(previous_); }

    mode_t previous_;
};

TEST_F(PrivateDatabaseTest, TheDatabaseWithItsTokensIsReadableByItsOwnerOnly)
{
    const std::string token = registerUser("an", "an-pass");
    createRoom(token, {{"name", "Phòng"}});
    restartServer();
    ASSERT_FALSE(HasFatalFailure());
    const QString path = dir_.filePath("state.sqlite");
    EXPECT_EQ(tessaly::testing::fileMode(path), 0600);
    // Covers files SQLite may keep beside the database. The mask picks the group and other bits:
    // 0644 & 077 is 044 and fails, 0600 gives 0.
    for (const QString& name : QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_EQ(tessaly::testing::fileMode(dir_.filePath(name)) & 077, 0) << name.toStdString();
}

} // namespace
} // namespace tessaly::devserver::testing
