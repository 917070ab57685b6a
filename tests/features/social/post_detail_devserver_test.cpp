/*
 * Runs the post screen against a real devserver process that the test kills in the middle of a
 * picture upload and starts again. The fixture starts its own server on a database in a temporary
 * folder, registers an account there and can count the room's comment events through a separate
 * matrix-nio client. The test checks that the interrupted send leaves no comment in the feed or on
 * the server, that the draft survives, and that a second press sends it exactly once.
 */
#include "core/social/feed/feed_notifier.h"
#include "platform/state/view_providers.h"
#include "tests/core/social/social_devserver_fixture.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/features/social/comments_sheet_fixture.h"
#include "tests/support/png_bytes.h"

#include <QTemporaryDir>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

// Signed in to a devserver of the test's own, on a database that outlives it:
// stopped while it holds an upload back, then started again on the same port
// so that matrix-nio can read what it kept.
class StoppableDevserverTest : public core::SocialDevserverTest {
protected:
    void SetUp() override
    {
        // The skip reason is read from the inherited server_, while all later work goes to own_,
        // the process this test may stop.
        if (server_.skipReason())
            GTEST_SKIP() << *server_.skipReason();
        ASSERT_TRUE(folder_.isValid());
        start(std::nullopt);
        ASSERT_FALSE(url_.isEmpty()) << own_->error().toStdString();
        core::RoomSessions::install(core::MatrixService::instance());
        // The session is initialized before the account is registered, and the feed is reset only
        // once the login has been confirmed.
        tessaly::testing::awaitTask(session().initialize());
        localpart_ = QString::fromStdString(tessaly::testing::uniqueLocalpart("an"));
        tessaly::testing::awaitTask(session().registerAccount(url_.toString(), localpart_, QString::fromLatin1(kPassword)));
        ASSERT_TRUE(session().isLoggedIn());
        social().resetForNewAccount();
    }

    // Used for the first start and for the restart: the same folder_ gives the same database.
    // Without a port the server's choice is read back from url_.
    void start(std::optional<int> port)
    {
        // The 3000 ms delay on uploads leaves the test time to notice that one is running and to
        // stop the server before it completes.
        QStringList flags{u"--db"_s, folder_.filePath(u"devserver.db"_s), u"--media-upload-delay-ms"_s, u"3000"_s};
        if (port)
            flags << u"--port"_s << QString::number(*port);
        // emplace() destroys a process still held before it creates the new one.
        own_.emplace(flags);
        url_ = own_->url();
    }
    // Ends the process as a shutdown does; its database keeps what it had stored.
    void stop() { own_.reset(); }

    // The comment events of the room, read by matrix-nio signed in as our account.
    int commentEventsOnServer(const QString& roomId) const
    {
        const tessaly::testing::ProcessResult dump = tessaly::testing::runNioPeer(
            {u"dump"_s, url_.toString(), localpart_, QString::fromLatin1(kPassword), roomId});
        EXPECT_TRUE(tessaly::testing::nioPeerSucceeded(dump));
        // Parsing without exceptions turns unreadable output into a value that is not an array, so
        // the loop below runs over an empty one; the check above reports a failed peer run.
        const Json events = Json::parse(dump.standardOutput.toStdString(), nullptr, false);
        int count = 0;
        for (const Json& event : events.is_array() ? events : Json::array())
            count += event.value("type", "") == "app.social.comment";
        return count;
    }

    QTemporaryDir folder_;
    // Declared after folder_ and so destroyed before it: the process ends before its database
    // folder is removed.
    std::optional<tessaly::testing::DevserverProcess> own_;
    QUrl url_;
    QString localpart_;
};

// The post's own screen over our session's feed on the devserver.
class PostDetailServerStopTest : public CommentsSheetDriver<chat::QmlSceneFixtureOver<StoppableDevserverTest>> {
protected:
    PostDetailServerStopTest() : CommentsSheetDriver({900, 900}) {}

    QObject* composerHost() override { return item(u"page"_s); }
    QString messagesName() const override { return u"postDetailMessages"_s; }
    core::FeedNotifier& feed() { return platform::viewProviders()->read(core::feedProvider); }
};

TEST_F(PostDetailServerStopTest, AServerStoppedDuringTheUploadGetsNoCommentAndTheDraftStays)
{
    const QString roomId = createRoom("Nhóm dự án");
    tessaly::testing::awaitTask(
        feed().createPost(u"Ảnh đi chơi"_s, true, {.targetGroupName = u"Nhóm dự án"_s, .targetGroupRoomId = roomId}));
    ASSERT_FALSE(feed().state().posts.isEmpty());
    const QString postId = feed().state().posts.front().id();
    // Matrix event ids begin with $, so this confirms that the feed holds the id given by the
    // server.
    ASSERT_TRUE(postId.startsWith(u'$'));
    show(u"import Tessaly.Social\nPostDetailScreen { objectName: \"page\"; anchors.fill: parent }"_s,
         {{u"postId"_s, postId}, {u"roomId"_s, roomId}});
    QObject* detail = item(u"page"_s)->property("controller").value<QObject*>();
    ASSERT_TRUE(until([&] { return detail->property("body").toString() == u"post"_s; }));

    attach(tessaly::testing::pngBytes({10, 10}, Qt::blue), u"/home/an/Ảnh/chuyến đi.png"_s);
    typeIntoField(u"Cả đoàn"_s);
    key(Qt::Key_Return);
    // A progress of zero or more shows that the upload has begun; stopping earlier would test a
    // different failure.
    ASSERT_TRUE(until([&] { return composer()->property("uploadProgress").toDouble() >= 0; }));
    // The port is kept for the restart, because the signed-in session still talks to this address.
    const int port = url_.port();
    stop();

    ASSERT_TRUE(awaitSheetMessage(u"Lỗi gửi bình luận: Mất kết nối, hãy thử lại"_s)) << sheetMessage().toStdString();
    EXPECT_EQ(fieldText(), u"Cả đoàn"_s);
    EXPECT_TRUE(composer()->property("hasImage").toBool());
    EXPECT_TRUE(composer()->property("canSend").toBool());
    EXPECT_TRUE(feed().state().commentsByPost.value(postId).isEmpty()) << "nothing was shown as sent";
    start(port);
    // A restart on another port would leave the session without its server, so the rest makes
    // sense only if the port is the same.
    ASSERT_EQ(url_.port(), port) << own_->error().toStdString();
    // Counted after the restart, since the peer needs a running server to sign in to.
    EXPECT_EQ(commentEventsOnServer(roomId), 0) << "matrix-nio, signed in as us, finds no comment";

    // Back up, one more press sends the kept draft once, with the picture uploaded to the server.
    hideSheetMessage();
    key(Qt::Key_Return);
    // Waits for a single comment with a $ id, so one shown under a temporary local id does not end
    // the wait too early.
    ASSERT_TRUE(until([&] {
        const QList<core::PostComment> sent = feed().state().commentsByPost.value(postId);
        return sent.size() == 1 && sent.front().id().startsWith(u'$');
    })) << sheetMessage().toStdString();
    EXPECT_EQ(commentEventsOnServer(roomId), 1);
    const QString imageUrl = feed().state().commentsByPost.value(postId).front().imageUrl().value_or(QString());
    // The address must lie on the devserver, which shows that the comment carries the uploaded
    // picture and not the local path.
    EXPECT_TRUE(imageUrl.startsWith(url_.toString() + u"/_matrix/media/r0/download/"_s)) << imageUrl.toStdString();
}

} // namespace
} // namespace tessaly::features::social
