/*
 * Runs the post editor against a devserver, from picking files to the saved post in the feed. The
 * fixture template takes the server fixture as its base, so the same helpers work over a server
 * that holds upload answers, one that refuses larger uploads and a plain one. editNewPost
 * publishes a post, opens the editor page and sets postId_ and editor_, so it has to come before
 * anything that uses them. Outcomes are read from the snack bar, the controller and the feed, and
 * in the upload test also by fetching the stored bytes over HTTP.
 */
#include "core/social/feed/feed_notifier.h"
#include "features/social/screens/edit_post_controller.h"
#include "platform/http/http_client.h"
#include "platform/matrix/matrix_api.h"
#include "tests/core/social/social_devserver_fixture.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/features/social/edit_post_fixture.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/support/png_bytes.h"

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;
using tessaly::testing::awaitTask;

// Our account on a devserver that holds each upload's answer until the test lets it go.
class HeldUploadServer : public core::SocialDevserverTest {
protected:
    // With the answer held, a save can be stopped in the middle of an upload for as long as the
    // test needs, without depending on timing.
    HeldUploadServer() : core::SocialDevserverTest({u"--hold-path"_s, u"/media/v3/upload"_s}) {}
};

// Our account on a devserver whose front takes less than the limit it announces.
class SmallUploadServer : public core::SocialDevserverTest {
protected:
    // The limit lies between the two uploads of the test below: the 2 by 2 pixel picture fits in
    // 4096 bytes, the document of 8192 does not.
    SmallUploadServer() : core::SocialDevserverTest({u"--media-upload-accept-bytes"_s, u"4096"_s}) {}
};

// The editor's page over our session and our feed on that server, for a post of ours.
template <class Server>
class EditPostDevserverTest : public chat::QmlSceneFixtureOver<Server> {
protected:
    EditPostDevserverTest() : chat::QmlSceneFixtureOver<Server>({900, 1000}) {}

    // The base class depends on the template parameter, so its members are found only through
    // this-> here.
    core::FeedNotifier& feed() { return this->providers_.read(core::feedProvider); }
    QString snackBar() const { return this->scene_->property("message").toString(); }
    // Publishes a post of ours and opens the editor's page for it; every label the save button shows is kept.
    void editNewPost(const QString& text)
    {
        awaitTask(feed().createPost(text, true, {}));
        // A fatal assertion in a helper only leaves the helper. Callers therefore wrap the call in
        // ASSERT_NO_FATAL_FAILURE, or the test would go on with a null editor_.
        ASSERT_FALSE(feed().state().posts.isEmpty());
        postId_ = feed().state().posts.front().id();
        this->show(u"import Tessaly.Social\nSnackBarHost { anchors.fill: parent\n"
                   "EditPostScreen { objectName: \"editor\"; anchors.fill: parent; postId: \"%1\" } }"_s.arg(postId_));
        // The expression depends on Server, so the template keyword is needed for value<QObject*>
        // to be read as a call with a template argument.
        editor_ = qobject_cast<EditPostController*>(
            this->item(u"editor"_s)->property("controller").template value<QObject*>());
        ASSERT_NE(editor_, nullptr);
        // Only changes are recorded, and a label equal to the last one is dropped, so labels_ can
        // be compared as an exact sequence. With editor_ as the context object the connection ends
        // when the controller is destroyed.
        QObject::connect(editor_, &EditPostController::savingChanged, editor_, [this] {
            if (labels_.isEmpty() || labels_.back() != editor_->progressLabel())
                labels_ << editor_->progressLabel();
        });
    }
    void pick(const QString& button, QStringList paths)
    {
        // The answer has to be ready before the click, because the button's handler is what asks
        // for the files.
        files_.answer(std::move(paths));
        this->click(this->item(button));
    }
    // Asks the feed at each call, so it gives the post as it stands then, not as it was when the
    // editor opened.
    const core::PostDto& post() { return postIn(feed(), postId_); }

    EditorFileDialogs files_;
    QString postId_;
    EditPostController* editor_ = nullptr;
    QStringList labels_;
};

using EditPostUploadsTest = EditPostDevserverTest<HeldUploadServer>;

TEST_F(EditPostUploadsTest, NewMediaAndAFileUploadOneAfterAnotherAndAChangeDuringTheSaveWaitsForTheNext)
{
    ASSERT_NO_FATAL_FAILURE(editNewPost(u"Bài gốc"_s));
    const QByteArray png = tessaly::testing::pngBytes({6, 4}, Qt::darkCyan);
    // The length is given because the data starts with zero bytes, where a plain C string would
    // end: 4 bytes and 8 letters or blanks make 12. The literal is split since the f that follows
    // would otherwise be read as part of the hex escape.
    const QByteArray film = QByteArray("\0\0\0\x18" "ftypqt  ", 12) + QByteArray(2000, 'v');
    const QString picture = files_.write(u"ảnh.png"_s, png);
    const QString video = files_.write(u"a.MOV"_s, film);
    pick(u"editAddImages"_s, {picture});
    pick(u"editAddVideo"_s, {video});
    ASSERT_TRUE(until([&] { return editor_->newMedia().size() == 2; }));
    pick(u"editAddDocuments"_s, {files_.write(u"Kế hoạch.pdf"_s, "%PDF-1.4 kế hoạch")});

    click(item(u"editPostPageSave"_s));
    // Three uploads are due, the picture, the film and the document, but only one may be waiting.
    // Uploads running side by side would show up here as more than one.
    ASSERT_EQ(tessaly::testing::awaitHeldAnswers(server_.url()), 1);
    EXPECT_EQ(editor_->progressLabel(), u"Đang tải 1/3..."_s);
    EXPECT_FALSE(item(u"editPostPageSave"_s)->isEnabled());
    // Taken out and added while it runs: this save still sends what it started with.
    click(item(u"editTileRemove"_s, item(u"editMediaTile0"_s)));
    pick(u"editAddDocuments"_s, {files_.write(u"thêm.txt"_s, "sau")});
    // Each pass lets one upload finish and expects exactly one new one to be waiting. Two passes
    // lead from 1/3 to 3/3, and the third upload is released after the loop.
    for (const QString& next : {u"Đang tải 2/3..."_s, u"Đang tải 3/3..."_s}) {
        EXPECT_EQ(tessaly::testing::releaseHeldAnswers(server_.url()), 1);
        ASSERT_EQ(tessaly::testing::awaitHeldAnswers(server_.url()), 1) << next.toStdString();
        EXPECT_TRUE(until([&] { return editor_->progressLabel() == next; })) << editor_->progressLabel().toStdString();
    }
    EXPECT_EQ(tessaly::testing::releaseHeldAnswers(server_.url()), 1);
    ASSERT_TRUE(until([&] { return snackBar() == u"✅ Đã cập nhật bài viết thành công!"_s; })) << snackBar().toStdString();
    // The closing empty string is the label once saving is over.
    EXPECT_EQ(labels_, (QStringList{u"Đang tải 1/3..."_s, u"Đang tải 2/3..."_s, u"Đang tải 3/3..."_s,
                                    u"Đang lưu..."_s, QString()}));

    const core::PostDto& saved = post();
    EXPECT_EQ(saved.content(), u"Bài gốc"_s);
    // The picture is still here although its tile was removed during the save, and the single
    // attachment below shows that the text file added meanwhile was left out.
    EXPECT_EQ(saved.mediaTypes(), (QStringList{u"image"_s, u"video"_s}));
    ASSERT_EQ(saved.mediaUrls().size(), 2);
    // The link ends in a fragment naming video.mp4 although the file was a.MOV. The fragment is
    // cut off below before the link is fetched.
    EXPECT_TRUE(saved.mediaUrls()[1].endsWith(u"#video.mp4"_s)) << saved.mediaUrls()[1].toStdString();
    ASSERT_EQ(saved.fileAttachments().size(), 1);
    EXPECT_EQ(saved.fileAttachments()[0].name(), u"Kế hoạch.pdf"_s);
    EXPECT_EQ(saved.fileAttachments()[0].mimeType(), u"application/pdf"_s);
    // Each upload holds its bytes under its own name; the film keeps the name it had on disk.
    const struct {
        QString link;
        QByteArray bytes;
        QString name;
    } uploads[] = {{saved.mediaUrls()[0], png, u"ảnh.png"_s},
                   {saved.mediaUrls()[1].section(u'#', 0, 0), film, u"a.MOV"_s},
                   {saved.fileAttachments()[0].url(), "%PDF-1.4 kế hoạch", u"Kế hoạch.pdf"_s}};
    platform::http::HttpClient http;
    for (const auto& upload : uploads) {
        platform::http::HttpRequest request{"GET", QUrl(upload.link)};
        const platform::http::HttpResponse answer = awaitTask(http.send(std::move(request)));
        ASSERT_EQ(answer.status, 200) << upload.link.toStdString();
        EXPECT_EQ(answer.body, upload.bytes) << upload.name.toStdString();
        // The header is searched for the percent-encoded UTF-8 name: a.MOV stays as it is, while
        // the blank in the document's name becomes %20.
        EXPECT_TRUE(answer.header("content-disposition")
                        .value_or(QByteArray())
                        .contains(upload.name.toUtf8().toPercentEncoding()))
            << upload.name.toStdString();
    }

    // Opened again as the card's dialog: the kept picture loads from the homeserver, the kept film is a
    // play tile and a new picture shows from its file.
    delete scene_;
    // Cleared so that nothing uses the deleted scene before show() builds the next one.
    scene_ = nullptr;
    show(u"import Tessaly.Social\nSnackBarHost { anchors.fill: parent\nItem { id: opener; anchors.fill: parent }\n"
         "function open(id) { return EditPostDialog.show(opener, id) } }"_s);
    QVariant made;
    // A function written in QML takes and returns its untyped values as QVariant, hence the
    // wrapped id and result.
    QMetaObject::invokeMethod(scene_, "open", Q_RETURN_ARG(QVariant, made), Q_ARG(QVariant, postId_));
    QObject* dialog = made.value<QObject*>();
    ASSERT_NE(dialog, nullptr);
    QQuickItem* content = contentOf(dialog);
    files_.answer({files_.write(u"mới.png"_s, tessaly::testing::pngBytes({40, 30}, Qt::darkMagenta))});
    click(item(u"editAddImages"_s, content));
    ASSERT_TRUE(until([&] {
        // The tile or its picture may not exist in the first rounds, so a null result only means
        // waiting longer.
        QQuickItem* picture = find(u"editTilePicture"_s, find(u"editMediaTile0"_s, content));
        return picture && picture->property("status").toInt() == 2;
    })) << "the kept picture did not load";
    // Kept media come first and new ones follow: tile 0 is the kept picture, tile 1 the kept film,
    // tile 2 the picture just added.
    EXPECT_NE(find(u"editTileVideo"_s, item(u"editMediaTile1"_s, content)), nullptr);
    QQuickItem* added = find(u"editTileLocal"_s, item(u"editMediaTile2"_s, content));
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(until([&] { return added->property("status").toInt() == 1; })) << "the new picture did not show";
    EXPECT_EQ(text(u"editFileName"_s, item(u"editFileRow0"_s, content)), u"Kế hoạch.pdf"_s);
    shoot(u"post_editor_dialog"_s);
}

using EditPostRefusedUploadTest = EditPostDevserverTest<SmallUploadServer>;

TEST_F(EditPostRefusedUploadTest, AFailedSecondUploadKeepsTheEditorWithItsListsAndItCanSaveAgain)
{
    ASSERT_NO_FATAL_FAILURE(editNewPost(u"Bài gốc"_s));
    pick(u"editAddImages"_s, {files_.write(u"nhỏ.png"_s, tessaly::testing::pngBytes({2, 2}, Qt::red))});
    // Media are uploaded before documents, so the small picture goes through and this file is the
    // second upload, the one that fails.
    pick(u"editAddDocuments"_s, {files_.write(u"lớn.pdf"_s, QByteArray(8192, 'p'))});
    item(u"editPostField"_s)->setProperty("text", u"Bài đã sửa"_s);
    click(item(u"editPostPageSave"_s));
    ASSERT_TRUE(until([&] { return !snackBar().isEmpty(); }));
    EXPECT_EQ(snackBar(), u"Lỗi cập nhật bài viết: Tệp quá lớn so với giới hạn của máy chủ"_s);
    EXPECT_TRUE(item(u"editPostPageSave"_s)->isEnabled());
    EXPECT_EQ(text(u"editPostSaveLabel"_s), u"LƯU"_s);
    EXPECT_EQ(editor_->newMedia().size(), 1);
    EXPECT_EQ(editor_->newFiles().size(), 1);
    EXPECT_EQ(item(u"editPostField"_s)->property("text").toString(), u"Bài đã sửa"_s);
    EXPECT_EQ(post().content(), u"Bài gốc"_s) << "nothing was saved";
    // The picture had already been uploaded when the save failed, yet the post must not show it:
    // the post changes only when the whole save succeeds.
    EXPECT_TRUE(post().mediaUrls().isEmpty());

    // Without the file the server refuses, the same editor saves.
    QMetaObject::invokeMethod(scene_, "hideCurrent");
    // The document is the only new file, so it is in row 0. With it removed, the picture and the
    // changed text are what is left to save.
    click(item(u"editFileRemove"_s, item(u"editFileRow0"_s)));
    click(item(u"editPostPageSave"_s));
    ASSERT_TRUE(until([&] { return snackBar() == u"✅ Đã cập nhật bài viết thành công!"_s; })) << snackBar().toStdString();
    EXPECT_EQ(post().content(), u"Bài đã sửa"_s);
    // One entry, although two saves were tried with the same picture.
    EXPECT_EQ(post().mediaTypes(), QStringList{u"image"_s});
}

// Our own wall on a plain devserver, where we then give up the level posting takes.
using EditPostRefusedEditTest = EditPostDevserverTest<core::SocialDevserverTest>;

TEST_F(EditPostRefusedEditTest, AnEditTheServerRefusesLeavesTheCardAsItWas)
{
    // The post is made here without editNewPost, because this test opens the editor as a dialog
    // from the card. editor_ stays null throughout.
    awaitTask(feed().createPost(u"Họp lúc 9h"_s, true, {}));
    ASSERT_FALSE(feed().state().posts.isEmpty());
    postId_ = feed().state().posts.front().id();
    const std::optional<QString> room = post().roomId();
    // The power level needs a room to be set in, and the leading $ is the mark of a Matrix event
    // id, so the post is one the server knows.
    ASSERT_TRUE(room && postId_.startsWith(u'$'));
    // We keep level 50 while sending ordinary events now takes 100, so the edit will be refused.
    // This has to follow createPost, which would be refused as well.
    awaitTask(client().api()->sendStateEvent(room->toStdString(), "m.room.power_levels", "",
                                             {{"users", {{ownId(), 50}}}, {"events_default", 100}}));
    show(u"import Tessaly.Social\nSnackBarHost { anchors.fill: parent\n"
         "PostCard { id: card; objectName: \"card\"; width: parent.width; postId: \"%1\" }\n"
         "function edit() { return EditPostDialog.show(card, card.postId) } }"_s.arg(postId_));
    QVariant made;
    QMetaObject::invokeMethod(scene_, "edit", Q_RETURN_ARG(QVariant, made));
    // QPointer turns null if the dialog is destroyed, so the later check fails cleanly instead of
    // reading a dead object.
    QPointer<QObject> dialog = made.value<QObject*>();
    ASSERT_NE(dialog, nullptr);
    QQuickItem* content = contentOf(dialog);
    item(u"editPostField"_s, content)->setProperty("text", u"Họp lúc 10h"_s);
    click(item(u"editPostDialogSave"_s, content));
    // Only the beginning is compared; the reason after it is left open and is printed if the wait
    // fails.
    ASSERT_TRUE(until([&] { return snackBar().startsWith(u"Lỗi cập nhật bài viết: "_s); })) << snackBar().toStdString();
    EXPECT_TRUE(dialog && dialog->property("visible").toBool()) << "the editor stays open";
    // The old text must stand both on the card and in the feed, and the post must not count as
    // edited, so the refused edit leaves no trace.
    EXPECT_EQ(item(u"postText"_s, item(u"card"_s))->property("text").toString(), u"Họp lúc 9h"_s);
    EXPECT_EQ(post().content(), u"Họp lúc 9h"_s);
    EXPECT_FALSE(post().isEdited());
}

} // namespace
} // namespace tessaly::features::social
