/*
 * Drives the thread list and thread view popups inside a loaded QML scene and checks what a user
 * would see. Each test shows the same scene, opens one popup by its object name and then looks up
 * items beneath that popup. No room service is signed in, so the list fails to load and the thread
 * has neither root nor replies. The composer test also replaces the static inputs of
 * ChatAttachmentController before the scene is shown and resets them as its last step.
 */
#include "features/chat/attachments/chat_attachment_controller.h"
#include "tests/features/chat/attachment_files.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/features/chat/scripted_file_selector.h"
#include "tests/support/await_ceiling.h"

#include <QTemporaryDir>
#include <QTest>

namespace tessaly::features::chat {
namespace {

// The object names here are the keys that open() is given, so renaming one breaks the lookups
// below. Both screens sit inside SnackBarHost because the composer test reads a snack bar message.
const char* const kThreadScene = R"(
SnackBarHost {
    ThreadListScreen { objectName: "threadListScreen"; roomId: "!room:hs" }
    ThreadViewScreen { objectName: "threadViewScreen"; roomId: "!room:hs"; rootEventId: "$root" }
}
)";

class ThreadScreensViewTest : public QmlSceneFixture {
protected:
    // The screens are popups over the window.
    QQuickItem* open(const char* name) { return openPopup(QString::fromLatin1(name)); }
};

TEST_F(ThreadScreensViewTest, AFailedThreadPageShowsAnErrorLineWithARetryNotTheEmptyState)
{
    show(QString::fromUtf8(kThreadScene));
    // Without a signed-in room service the first page fails.
    QQuickItem* list = open("threadListScreen");
    EXPECT_TRUE(shown(item("threadListFailed", list)));
    EXPECT_EQ(text("threadListFailedText", list), QStringLiteral("Không thể tải danh sách luồng thảo luận."));
    // A failed list and an empty one both have no rows. The failure has to suppress the empty
    // state, or the user would be told that the room has no threads.
    EXPECT_FALSE(item("threadListEmpty", list)->isVisible());
    EXPECT_FALSE(shown(item("threadListFilterBanner", list)));
    EXPECT_FALSE(shown(item("threadListMarkAll", list)));
    shoot(QStringLiteral("thread_list_failed"));
    // The retry meets the same missing service, so the error line must come back instead of
    // leaving the screen blank or loading.
    click(item("threadListRetry", list));
    EXPECT_TRUE(shown(item("threadListFailed", list)));
}

TEST_F(ThreadScreensViewTest, AThreadWithoutItsRootOrRepliesSaysSo)
{
    show(QString::fromUtf8(kThreadScene));
    QQuickItem* view = open("threadViewScreen");
    EXPECT_EQ(text("threadTitle", view), QStringLiteral("Luồng thảo luận"));
    // The root and the replies are judged apart: the root still shows as loading while the replies
    // already read as none.
    EXPECT_TRUE(shown(item("threadRootLoading", view)));
    EXPECT_EQ(text("threadReplyCount", view), QStringLiteral("0 phản hồi"));
    EXPECT_TRUE(shown(item("threadNoReplies", view)));
    EXPECT_FALSE(shown(item("threadLoadOlder", view)));
    EXPECT_EQ(item("replyComposerField", view)->property("placeholderText").toString(),
              QStringLiteral("Trả lời trong luồng…"));
    EXPECT_FALSE(shown(item("replyQuoteBanner", view)));
    shoot(QStringLiteral("thread_view_empty"));
}

// The steps run on one composer and each starts from what the previous one left: picture, broken
// picture, file, Escape, unreadable path, close button. Moving a step changes what the next one
// proves.
TEST_F(ThreadScreensViewTest, TheComposerHoldsOnePictureOrFileUntilEscapeOrItsCloseButton)
{
    ScriptedFileSelector files;
    // The controller gets a pointer to a local object through a static call, so the selector has
    // to outlive every pick below. Recorder and position stay null because this test picks files
    // and nothing else.
    ChatAttachmentController::setInputs({.files = &files, .recorder = nullptr, .position = nullptr});
    QTemporaryDir dir;
    const QString picture = tessaly::testing::writeAttachmentFile(dir, QStringLiteral("anh-nhom.png"),
                                                                  tessaly::testing::pngBytes(120, 80));
    // The name ends in .png but the bytes are plain text, so the file can be picked as a picture
    // and then fails to decode.
    const QString broken = tessaly::testing::writeAttachmentFile(dir, QStringLiteral("hong.png"), "không phải ảnh");
    const QString report = tessaly::testing::writeAttachmentFile(dir, QStringLiteral("bao-cao.pdf"), "%PDF-1.4");
    show(QString::fromUtf8(kThreadScene));
    QQuickItem* view = open("threadViewScreen");
    EXPECT_FALSE(shown(item(QStringLiteral("replyAttachmentPreview"), view)));
    // The answer is set before the clicks because the selector is asked during them. The menu is a
    // popup of its own, so its entry is looked up in the popup's content and not under the view.
    const auto pick = [&](const QString& path, const char* entry) {
        files.answer = {path};
        click(item(QStringLiteral("replyAttachButton"), view));
        click(item(QString::fromLatin1(entry), contentOf(popup(QStringLiteral("replyAttachMenu")))));
    };

    pick(picture, "replyAttachImage");
    EXPECT_EQ(files.titles.value(0), QStringLiteral("Chọn hình ảnh"));
    ASSERT_TRUE(shown(item(QStringLiteral("replyAttachmentPreview"), view)));
    EXPECT_EQ(text(QStringLiteral("replyAttachmentName"), view), QStringLiteral("anh-nhom.png"));
    QQuickItem* thumbnail = item(QStringLiteral("replyAttachmentThumbnail"), view);
    EXPECT_TRUE(shown(thumbnail));
    // The picture may load after the preview appears, so its status is polled up to the shared
    // ceiling, with the scene settled on each round. Status 1 is what the test takes as drawn.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        settle();
        return thumbnail->property("status").toInt() == 1;
    }, tessaly::testing::kAwaitCeilingMs)) << "the picture is drawn";
    EXPECT_FALSE(item(QStringLiteral("replyAttachmentKind"), view)->isVisible());
    shoot(QStringLiteral("thread_composer_picture"));

    // A picture that does not decode shows its kind; a new pick replaces the old one.
    pick(broken, "replyAttachImage");
    EXPECT_EQ(text(QStringLiteral("replyAttachmentName"), view), QStringLiteral("hong.png"));
    EXPECT_TRUE(item(QStringLiteral("replyAttachmentKind"), view)->isVisible());
    EXPECT_FALSE(item(QStringLiteral("replyAttachmentThumbnail"), view)->isVisible());
    pick(report, "replyAttachFile");
    EXPECT_EQ(text(QStringLiteral("replyAttachmentName"), view), QStringLiteral("bao-cao.pdf"));
    EXPECT_EQ(item(QStringLiteral("replyAttachmentKind"), view)->property("name").toString(),
              QStringLiteral("insert_drive_file"));

    // Escape drops the attachment; a file that cannot be read changes nothing.
    item(QStringLiteral("replyComposerField"), view)->forceActiveFocus();
    // The key goes to the window, so the field took the focus first; that is how Escape reaches
    // the composer.
    view_.sendKey(Qt::Key_Escape);
    settle();
    EXPECT_FALSE(shown(item(QStringLiteral("replyAttachmentPreview"), view)));
    // This path lies in the temporary directory but was not written, so reading it fails after the
    // pick itself succeeded.
    pick(dir.filePath(QStringLiteral("da-xoa.txt")), "replyAttachFile");
    EXPECT_EQ(text(QStringLiteral("snackBarMessage"), view), QStringLiteral("Không đọc được nội dung tệp"));
    EXPECT_FALSE(shown(item(QStringLiteral("replyAttachmentPreview"), view)));

    pick(report, "replyAttachFile");
    click(item(QStringLiteral("replyRemoveAttachment"), view));
    EXPECT_FALSE(shown(item(QStringLiteral("replyAttachmentPreview"), view)));
    // The selector dies at the end of this scope, and the static inputs would otherwise keep
    // pointing at it in later tests.
    ChatAttachmentController::setInputs({});
}

} // namespace
} // namespace tessaly::features::chat
