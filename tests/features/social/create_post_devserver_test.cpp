/*
 * Publishes posts from the composer page to a devserver and checks what arrived there. A test
 * writes files, offers them through the fake picker, submits, and waits for the submission to end
 * or for the snack bar before it reads the feed. A second client then fetches the post event and
 * its media, whose hashes are compared with the bytes first written. The scene is a template over
 * the server, so the same steps also run against one that refuses larger uploads.
 */
#include "core/social/feed/feed_notifier.h"
#include "core/social/actions/matrix_social_reaction_events.h"
#include "features/social/screens/create_post_controller.h"
#include "tests/core/social/social_devserver_fixture.h"
#include "tests/features/chat/attachment_files.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/features/social/post_composer_fixture.h"

#include <QCryptographicHash>
#include <QTest>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

// The composer page over our account on the devserver, its files picked from
// a folder of the test; matrix-nio reads the post back from the server and
// downloads what it carries.
template <class Server>
class ComposerOverServer : public chat::QmlSceneFixtureOver<Server> {
protected:
    using Scene = chat::QmlSceneFixtureOver<Server>;
    using Scene::click;
    using Scene::item;
    using Scene::providers_;
    using Scene::scene_;
    using Scene::show;
    using Scene::until;
    using Server::kPassword;
    using Server::nio;
    using Server::nioAsMe;
    using Server::ownLocalpart;
    using Server::recorded;

    ComposerOverServer() : Scene({900, 1300}) {}

    // The base depends on Server, so an unqualified name from it is found in this template through
    // a using line above; another base member used here needs its own.
    core::FeedNotifier& feed() { return providers_.read(core::feedProvider); }
    // The root of the scene that showComposer builds is the SnackBarHost, so the message is read
    // from the root itself.
    QString snackBar() const { return scene_->property("message").toString(); }
    void showComposer()
    {
        show(u"import Tessaly.Social\nSnackBarHost { anchors.fill: parent\n"
             "CreatePostScreen { objectName: \"composer\"; anchors.fill: parent } }"_s);
    }
    // Needs showComposer first: the controller is a property of the screen it creates.
    QObject* composer()
    {
        QQuickItem* screen = item(u"composer"_s);
        return screen->property("controller").value<QObject*>();
    }
    QUrl fileWith(const QString& name, const QByteArray& bytes)
    {
        return QUrl::fromLocalFile(testing::writeAttachmentFile(files_, name, bytes));
    }
    // Every status the button showed, in order, until the submission ended.
    QStringList publishAndRecordStatuses()
    {
        auto* controller = qobject_cast<CreatePostController*>(composer());
        QStringList statuses;
        // The signal also comes for changes that leave the status alone, so a repeat of the last
        // status is dropped: 1/3, 1/3, 2/3 is kept as 1/3, 2/3. Comparing with the last entry
        // alone lets a step back to an earlier status still show up.
        const QMetaObject::Connection follow = QObject::connect(controller, &CreatePostController::changed, [&] {
            const QString status = controller->submitStatusText();
            if (!status.isEmpty() && (statuses.isEmpty() || statuses.back() != status))
                statuses << status;
        });
        // Clicked after connecting, so that a status set during the click is not missed.
        click(item(u"createPostSubmit"_s));
        EXPECT_TRUE(until([&] { return !controller->submitting(); }));
        // The lambda refers to locals of this method; left connected, a later change would write
        // to a list that no longer exists.
        QObject::disconnect(follow);
        return statuses;
    }
    // The post event of that id on our public wall, as the server holds it.
    Json serverPost(const QString& eventId)
    {
        const Json events = nioAsMe({"dump", QString::fromStdString(recorded("public_room_id"))});
        // An answer that is no array is read as an empty one, so it ends in the failure below
        // instead of an exception.
        for (const Json& event : events.is_array() ? events : Json::array()) {
            if (event.value("event_id", "") == eventId.toStdString())
                return event.value("content", Json::object()).value("im.veska.post", Json::object());
        }
        // This does not stop the test. The empty object makes the caller's value() calls fall back
        // to their defaults, and its checks then fail with a readable message.
        ADD_FAILURE() << "the server holds no post " << eventId.toStdString();
        return Json::object();
    }
    // The SHA-256 of what nio downloads for a post's link.
    QString downloadedHash(const std::string& link)
    {
        const QString path = QUrl(QString::fromStdString(link)).path();
        const QString mediaId = path.section(u"/download/"_s, 1);
        const testing::ProcessResult result =
            nio(ownLocalpart(), QString::fromLatin1(kPassword), {u"download"_s, u"mxc://"_s + mediaId});
        EXPECT_TRUE(testing::nioPeerSucceeded(result)) << link;
        // The peer's output ends in a line break, which would spoil the comparison with hashOf.
        return result.standardOutput.trimmed();
    }
    static QString hashOf(const QByteArray& bytes)
    {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }

    // The folder and the files in it are removed with the fixture, so the picked urls hold for the
    // length of a test.
    QTemporaryDir files_;
    testing::TemporaryPreferences preferences_;
    FakePostComposerGateway gateway_;
};

using CreatePostDevserverTest = ComposerOverServer<core::SocialDevserverTest>;

// A server whose proxy takes less than the upload limit it announces.
class ServerTakingLessThanItSays : public core::SocialDevserverTest {
protected:
    // The second argument is the most bytes an upload may have here; a larger one is refused.
    ServerTakingLessThanItSays() : core::SocialDevserverTest({u"--media-upload-accept-bytes"_s, u"1000"_s}) {}
};
using CreatePostRefusedUploadTest = ComposerOverServer<ServerTakingLessThanItSays>;

TEST_F(CreatePostRefusedUploadTest, AnUploadTheServerRefusesEndsThePostAndKeepsEverything)
{
    ASSERT_NO_FATAL_FAILURE(showComposer());
    item(u"postField"_s)->setProperty("text", u"Hồ sơ dự án"_s);
    // The header's 9 bytes and 5000 more make 5009, well over the 1000 this server takes.
    gateway_.nextPick = {fileWith(u"hồ sơ.pdf"_s, "%PDF-1.4\n" + QByteArray(5000, 'x'))};
    click(item(u"tool_file"_s));
    ASSERT_EQ(composer()->property("fileCount").toInt(), 1);
    // Kept so that the end of the test can show that the refused post did not enter the feed.
    const qsizetype before = feed().state().posts.size();
    click(item(u"createPostSubmit"_s));
    EXPECT_TRUE(until([&] { return snackBar() == u"Không thể đăng bài: Tệp quá lớn so với giới hạn của máy chủ"_s; }))
        << snackBar().toStdString();
    EXPECT_FALSE(composer()->property("submitting").toBool());
    EXPECT_EQ(composer()->property("text").toString(), u"Hồ sơ dự án"_s);
    EXPECT_EQ(composer()->property("fileCount").toInt(), 1);
    EXPECT_EQ(feed().state().posts.size(), before);
}

TEST_F(CreatePostDevserverTest, ThePostGoesWithItsTextMentionPicturesAndPdfAndTheServerHoldsTheSameBytes)
{
    // The pictures differ in size and so in bytes; equal ones would hide a swapped order when the
    // hashes are compared.
    const QByteArray first = testing::pngBytes(6, 4);
    const QByteArray second = testing::pngBytes(3, 7);
    const QByteArray pdf = "%PDF-1.4\n" + QByteArray(3000, 'x');
    const QString colleague = u"@lan:"_s + QString::fromStdString(serverName());
    ASSERT_NO_FATAL_FAILURE(showComposer());
    item(u"postField"_s)->setProperty("text", u"Báo cáo quý @Lan "_s);
    // The text was set as a property, without a choice from the suggestions, so the tag is given
    // to the controller separately.
    QMetaObject::invokeMethod(composer(), "setTaggedUsers", Q_ARG(QStringList, {colleague}));
    gateway_.nextPick = {fileWith(u"biểu đồ.png"_s, first), fileWith(u"ảnh nhóm.png"_s, second),
                         fileWith(u"báo cáo.pdf"_s, pdf)};
    click(item(u"tool_file"_s));
    ASSERT_EQ(composer()->property("media").toList().size(), 2);
    ASSERT_EQ(composer()->property("fileCount").toInt(), 1);

    // Pictures and documents share one count: 2 media and 1 file make 3 uploads, and the post
    // itself goes after the last.
    EXPECT_EQ(publishAndRecordStatuses(),
              (QStringList{u"Đang tải 1/3..."_s, u"Đang tải 2/3..."_s, u"Đang tải 3/3..."_s, u"Đang đăng..."_s}));
    EXPECT_TRUE(until([&] { return snackBar() == u"🎉 Đã đăng bài viết thành công lên Nhật ký!"_s; }))
        << snackBar().toStdString();
    // front() needs a post to be there, so an empty feed has to stop the test here.
    ASSERT_FALSE(feed().state().posts.isEmpty());
    const core::PostDto& shown = feed().state().posts.front();
    EXPECT_EQ(shown.mediaUrls().size(), 2);

    const Json post = serverPost(shown.id());
    // The space typed at the end is gone: the content is trimmed on its way to the server.
    EXPECT_EQ(post.value("content", ""), "Báo cáo quý @Lan");
    EXPECT_EQ(post.value("mentions", Json()), Json::array({colleague.toStdString()})) << post.dump();
    EXPECT_EQ(post.value("media_types", Json()), Json::array({"image", "image"})) << post.dump();
    const Json media = post.value("media_urls", Json::array());
    // Stops the test on a wrong count, because indexing a const Json array past its end is
    // undefined.
    ASSERT_EQ(media.size(), 2u) << post.dump();
    EXPECT_EQ(downloadedHash(media[0].get<std::string>()), hashOf(first));
    EXPECT_EQ(downloadedHash(media[1].get<std::string>()), hashOf(second));
    const Json files = post.value("file_attachments", Json::array());
    ASSERT_EQ(files.size(), 1u) << post.dump();
    EXPECT_EQ(files[0].value("name", ""), "báo cáo.pdf");
    EXPECT_EQ(files[0].value("mimeType", ""), "application/pdf") << files[0].dump();
    // 9 bytes of header and 3000 of filler: the server's entry should say 3009.
    EXPECT_EQ(files[0].value("sizeBytes", 0), pdf.size()) << files[0].dump();
    EXPECT_EQ(downloadedHash(files[0].value("url", "")), hashOf(pdf));
}

TEST_F(CreatePostDevserverTest, ThreeMediaAndTwoFilesCountTheirUploadsBeforeThePostGoes)
{
    ASSERT_NO_FATAL_FAILURE(showComposer());
    gateway_.nextPick = {fileWith(u"a.png"_s, testing::pngBytes(2, 2)), fileWith(u"b.png"_s, testing::pngBytes(3, 3)),
                         fileWith(u"c.png"_s, testing::pngBytes(4, 4)), fileWith(u"d.pdf"_s, "%PDF-1.4 d"),
                         fileWith(u"e.txt"_s, "ghi chú")};
    click(item(u"tool_file"_s));
    ASSERT_EQ(composer()->property("media").toList().size(), 3);
    // 3 media and 2 documents give a total of 5, which is already known at the first upload.
    EXPECT_EQ(publishAndRecordStatuses(),
              (QStringList{u"Đang tải 1/5..."_s, u"Đang tải 2/5..."_s, u"Đang tải 3/5..."_s, u"Đang tải 4/5..."_s,
                           u"Đang tải 5/5..."_s, u"Đang đăng..."_s}));
    EXPECT_TRUE(until([&] { return snackBar() == u"🎉 Đã đăng bài viết thành công lên Nhật ký!"_s; }))
        << snackBar().toStdString();
}

TEST_F(CreatePostDevserverTest, TheAuthorOfAnEventPostIsStillGoingOnTheCardAfterTheSync)
{
    ASSERT_NO_FATAL_FAILURE(showComposer());
    item(u"postField"_s)->setProperty("text", u"Mời cả nhóm"_s);
    click(item(u"tool_event"_s));
    // The title is written to the builder's own controller, from which confirming passes it on to
    // the composer.
    popup(u"inlineEventBuilder"_s)->property("controller").value<QObject*>()->setProperty("title", u"Họp giao ban"_s);
    click(item(u"inlineEventBuilderConfirm"_s));
    ASSERT_EQ(composer()->property("eventTitle").toString(), u"Họp giao ban"_s);
    // Called for its wait: the feed is read next, and the submission must have ended by then. The
    // statuses are not needed.
    publishAndRecordStatuses();
    EXPECT_TRUE(until([&] { return snackBar() == u"🎉 Đã đăng bài viết thành công lên Nhật ký!"_s; }))
        << snackBar().toStdString();
    ASSERT_FALSE(feed().state().posts.isEmpty());
    const QString postId = feed().state().posts.front().id();
    const std::string wall = recorded("public_room_id");
    // The answer to an event is a reaction with this key; it is built by the service so that the
    // test does not repeat its format.
    const QString going = core::MatrixSocialService::buildEventRsvpKey(u"going"_s);

    // Once our client holds the author's own answer, the feed's sync counts it.
    EXPECT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
        const auto reactions = core::ownLiveReactions(client(), wall, postId.toStdString());
        return std::any_of(reactions.begin(), reactions.end(), [&](const core::OwnReaction& r) { return r.key == going; });
    }));
    // Refreshing earlier could count before the author's own reaction is there, and the card would
    // show 0.
    testing::awaitTask(feed().refresh());
    // The composer's scene goes before the card's is built, and the pointer is cleared so that the
    // deleted one is not used again.
    delete scene_;
    scene_ = nullptr;
    ASSERT_NO_FATAL_FAILURE(show(u"import Tessaly.Social\nPostCard { width: 600; postId: \"%1\" }"_s.arg(postId)));
    EXPECT_EQ(text(u"eventGoing"_s), u"Sẽ tham gia"_s);
    // The author is the one person who answered, so the 1 is their own reaction.
    EXPECT_EQ(text(u"eventSummary"_s), u"✅ 1 Tham gia  •  ⭐ 0 Quan tâm"_s);
}

} // namespace
} // namespace tessaly::features::social
