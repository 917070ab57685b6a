/*
 * Exercises the post editor from loading through editing to saving, with the real feed state and a
 * backend whose answers the test holds, refuses or releases. A test puts posts in the feed, opens
 * the editor as a page or a dialog, acts on its items, then checks the labels, the controller's
 * lists, the backend's call log and the post left in the feed. Kept media and files come from the
 * post and new ones from dialogs or pasting; the grid and the rows show kept entries first. Once
 * showDialog has run, the fixture's helpers look inside the dialog, so a page has to be checked
 * before a dialog is opened.
 */
#include "tests/features/social/edit_post_fixture.h"
#include "tests/support/png_bytes.h"

#include <QSignalSpy>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

// Shared because the page and the dialog must show the same text.
const QString kNotFound = u"Không tìm thấy bài viết để chỉnh sửa"_s;

// Leave the size empty for a file whose size the post does not know; the detail line then has no
// size part.
core::SocialFileAttachment file(const QString& name, std::optional<qint64> size, std::optional<QString> mime = {})
{
    return core::SocialFileAttachment({.url = u"mxc://hs/"_s + name, .name = name, .sizeBytes = size, .mimeType = mime});
}

class EditPostViewTest : public EditPostSceneTest {};

TEST_F(EditPostViewTest, APostTheFeedDoesNotHoldIsNotFoundInBothModes)
{
    // The feed holds another post, so the lookup has to fail on the id and not merely on an empty
    // feed.
    setPosts({ownPost(u"$other"_s)});
    ASSERT_NO_FATAL_FAILURE(showPage(u"$gone"_s));
    EXPECT_EQ(text(u"appBarTitle"_s), u"Chỉnh sửa bài viết"_s);
    EXPECT_TRUE(isShown(u"editPostNotFound"_s));
    EXPECT_EQ(text(u"editPostNotFound"_s), kNotFound);
    EXPECT_FALSE(isShown(u"editPostContent"_s));
    EXPECT_FALSE(isShown(u"editPostPageSave"_s));
    // The page has to go before the dialog's host is shown, and clearing the pointer keeps later
    // helpers from reaching the deleted scene.
    delete scene_;
    scene_ = nullptr;

    ASSERT_NO_FATAL_FAILURE(showDialog(u"$gone"_s));
    EXPECT_TRUE(dialog_->property("visible").toBool());
    EXPECT_EQ(text(u"editPostNotFound"_s, root()), kNotFound);
    EXPECT_FALSE(isShown(u"editPostContent"_s));

    // The post reaching the feed later fills the editor then.
    setPosts({ownPost(u"$other"_s), ownPost(u"$gone"_s, [](auto& f) { f.content = u"Đến muộn"_s; })});
    // The editor was opened on a missing id, so these checks need it to keep watching the feed and
    // load at the first match.
    EXPECT_TRUE(isShown(u"editPostContent"_s));
    EXPECT_EQ(item(u"editPostField"_s, root())->property("text").toString(), u"Đến muộn"_s);

    // A post that leaves the feed while the editor is open turns it into the same view.
    QMetaObject::invokeMethod(dialog_, "close");
    settle();
    ASSERT_NO_FATAL_FAILURE(showDialog(u"$other"_s));
    EXPECT_TRUE(isShown(u"editPostContent"_s));
    EXPECT_EQ(item(u"editPostField"_s, root())->property("text").toString(), u"Bài cũ"_s);
    // 620 wide at most; as high as a short post needs.
    EXPECT_EQ(dialog_->property("width").toDouble(), 620);
    // The height must equal what the content asks for, which shows that the 800 limit did not
    // decide it.
    const double fitted = dialog_->property("height").toDouble();
    EXPECT_LT(fitted, 800);
    EXPECT_DOUBLE_EQ(fitted, dialog_->property("contentItem").value<QQuickItem*>()->implicitHeight());
    EXPECT_TRUE(item(u"editPostField"_s, root())->hasActiveFocus()) << "the text takes the keys at once";
    setPosts({});
    EXPECT_TRUE(isShown(u"editPostNotFound"_s));
    EXPECT_FALSE(isShown(u"editPostContent"_s));

    // A tall post stops at 0.88 of the 1000 high window, no more than 800, and scrolls.
    QMetaObject::invokeMethod(dialog_, "close");
    settle();
    setPosts({ownPost(u"$tall"_s, [](auto& f) {
        for (int i = 0; i < 12; ++i)
            f.mediaUrls.append(u"mxc://hs/p"_s + QString::number(i) + u".png"_s);
    })});
    ASSERT_NO_FATAL_FAILURE(showDialog(u"$tall"_s));
    // 0.88 of 1000 is 880, so the fixed limit of 800 is the smaller one and decides.
    EXPECT_EQ(dialog_->property("height").toDouble(), 800);
}

TEST_F(EditPostViewTest, TheEditorLoadsThePostOnceWithTheMissingMediaTypesFromTheAddress)
{
    setPosts({ownPost(u"$p"_s, [](auto& f) {
        f.groupName = u"Nhóm dự án"_s;
        f.content = u"Nội dung cũ"_s;
        f.mediaUrls = {u"mxc://hs/a.png"_s, u"mxc://hs/b"_s, u"mxc://hs/clip.mp4"_s, u"mxc://hs/c#video.mp4"_s,
                       u"mxc://hs/d.jpg"_s};
        // Two types for five addresses: the first two entries are taken as given and the other
        // three have to be derived.
        f.mediaTypes = {u"image"_s, u"video"_s};
        f.fileAttachments = {file(u"Báo cáo.pdf"_s, 1258291), file(u"ghi chú"_s, {})};
    })});
    ASSERT_NO_FATAL_FAILURE(showPage(u"$p"_s));
    EXPECT_TRUE(item(u"editPostField"_s)->hasActiveFocus());
    // The second address has no extension, so its "video" can come only from the post's list. From
    // the third on the address decides: clip.mp4 and c#video.mp4 give video, d.jpg gives image.
    EXPECT_EQ(editor()->keptMediaTypes(),
              (QStringList{u"image"_s, u"video"_s, u"video"_s, u"video"_s, u"image"_s}));
    EXPECT_EQ(item(u"editPostField"_s)->property("text").toString(), u"Nội dung cũ"_s);
    EXPECT_EQ(text(u"editAuthorName"_s), u"An Nguyễn"_s);
    EXPECT_EQ(text(u"editGroupLine"_s), u"Đăng trong Nhóm dự án"_s);
    EXPECT_EQ(item(u"editPostField"_s)->property("placeholderText").toString(),
              u"Nội dung bài viết (Dán ảnh/tệp bằng Ctrl+V hoặc kéo thả tệp)..."_s);
    // The same answers as the type list above, now read from the video mark on each tile.
    const bool videos[] = {false, true, true, true, false};
    for (int i = 0; i < 5; ++i) {
        QQuickItem* tile = item(u"editMediaTile"_s + QString::number(i));
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(find(u"editTileVideo"_s, tile) != nullptr, videos[i]) << i;
    }
    EXPECT_EQ(text(u"editFileName"_s, item(u"editFileRow0"_s)), u"Báo cáo.pdf"_s);
    // 1258291 bytes divided by 1048576 is just under 1.2, shown with one decimal. No mime type is
    // given, so "PDF" has to come from the file's name.
    EXPECT_EQ(text(u"editFileDetail"_s, item(u"editFileRow0"_s)), u"PDF • 1.2 MB"_s);
    EXPECT_EQ(text(u"editFileDetail"_s, item(u"editFileRow1"_s)), u"TỆP"_s) << "no size, no separator";
    EXPECT_EQ(saveLabel(), u"LƯU"_s);

    // Later changes of the post in the feed leave the editor's lists alone.
    setPosts({ownPost(u"$p"_s, [](auto& f) { f.content = u"Đổi nơi khác"_s; })});
    // The replacing post has no media, files or group, so 5 and 2 can only be the lists copied
    // when the editor loaded.
    EXPECT_EQ(editor()->keptMediaUrls().size(), 5);
    EXPECT_EQ(editor()->keptFiles().size(), 2);
    EXPECT_EQ(item(u"editPostField"_s)->property("text").toString(), u"Nội dung cũ"_s);
    EXPECT_TRUE(text(u"editGroupLine"_s).isEmpty()) << "the author row follows the post";
}

TEST_F(EditPostViewTest, RemovingEverythingDisablesSavingUnlessThePostKeepsAPollOrAnEvent)
{
    // Neither a poll nor an event can be removed in these steps, which is why such a post may
    // still be saved once its text and media are gone.
    const core::SocialPollData poll({.question = u"Ăn gì?"_s, .options = {u"Phở"_s, u"Bún"_s}});
    setPosts({ownPost(u"$plain"_s,
                      [](auto& f) {
                          f.mediaUrls = {u"mxc://hs/a.png"_s, u"mxc://hs/b.png"_s};
                          f.fileAttachments = {file(u"a.zip"_s, 10)};
                      }),
              ownPost(u"$poll"_s,
                      [&](auto& f) {
                          f.content = u"Khảo sát"_s;
                          f.mediaUrls = {u"mxc://hs/a.png"_s};
                          f.pollData = poll;
                      }),
              ownPost(u"$event"_s, [](auto& f) { f.eventData = core::SocialEventData({.title = u"Tiệc"_s}); })});
    struct Case {
        const char* name;
        QString id;
        bool savable;
    };
    for (const Case& c : {Case{"plain", u"$plain"_s, false}, Case{"poll", u"$poll"_s, true},
                          Case{"event", u"$event"_s, true}}) {
        SCOPED_TRACE(c.name);
        delete scene_;
        scene_ = nullptr;
        ASSERT_NO_FATAL_FAILURE(showPage(c.id));
        // Spaces and line breaks alone must count as no text.
        item(u"editPostField"_s)->setProperty("text", u"  \n "_s);
        // The list is read again on each pass and index 0 is always the one removed, since the
        // remaining tiles move down after a removal.
        while (!editor()->mediaTiles().isEmpty())
            click(item(u"editTileRemove"_s, item(u"editMediaTile0"_s)));
        while (!editor()->fileRows().isEmpty())
            click(item(u"editFileRemove"_s, item(u"editFileRow0"_s)));
        settle();
        EXPECT_FALSE(isShown(u"editMediaGrid"_s));
        EXPECT_EQ(saveButton()->isEnabled(), c.savable);
        // Clears what earlier cases logged, so the check below sees this save alone.
        backend_->calls.clear();
        // Called directly because a click on a disabled button would not reach the controller; the
        // controller has to refuse an empty post by itself.
        editor()->save();
        ASSERT_TRUE(awaitIdle());
        // The match is against a whole log entry: call name, id, a space and then the content.
        // Nothing follows the space, so a hit also proves that the sent text was trimmed to empty.
        EXPECT_EQ(backend_->calls.contains(u"editPublicPost "_s + c.id + u' '), c.savable);
        if (c.savable) {
            const core::PostDto& saved = postInFeed(c.id);
            EXPECT_TRUE(saved.content().isEmpty());
            EXPECT_TRUE(saved.mediaUrls().isEmpty());
            EXPECT_EQ(saved.pollData().has_value(), c.id == u"$poll"_s);
            EXPECT_EQ(saved.eventData().has_value(), c.id == u"$event"_s);
            ASSERT_TRUE(awaitSnackBar(u"✅ Đã cập nhật bài viết thành công!"_s));
            // The next case expects the same message, so a leftover one would satisfy its wait too
            // early.
            hideSnackBar();
        }
    }
}

TEST_F(EditPostViewTest, ASaveWithoutNewFilesSaysSavingAtOnceThenClosesTheDialogOnGreen)
{
    setPosts({ownPost(u"$p"_s, [](auto& f) { f.mediaUrls = {u"mxc://hs/a.png"_s, u"mxc://hs/b.png"_s}; })});
    ASSERT_NO_FATAL_FAILURE(showDialog(u"$p"_s));
    // The call waits in the backend until release(), which keeps the saving state on screen long
    // enough to check.
    backend_->held.insert(u"editPublicPost"_s);
    // The outer spaces must be trimmed from the saved text, and the tag must end up in the post's
    // hashtags.
    item(u"editPostField"_s, root())->setProperty("text", u" Bài mới #sửa "_s);
    click(item(u"editTileRemove"_s, item(u"editMediaTile0"_s, root())));
    click(saveButton());
    EXPECT_EQ(saveLabel(), u"Đang lưu..."_s);
    EXPECT_TRUE(find(u"editPostSaveSpinner"_s, saveButton())->isVisible());
    EXPECT_FALSE(saveButton()->isEnabled());
    EXPECT_FALSE(item(u"editPostClose"_s, root())->isEnabled());
    ASSERT_TRUE(awaitHeld());

    // Changes while it saves are not part of that save, and a second save does not start.
    click(item(u"editTileRemove"_s, item(u"editMediaTile0"_s, root())));
    // The controller is asked directly, since the button is disabled while a save runs.
    editor()->save();
    backend_->release();
    ASSERT_TRUE(awaitSnackBar(u"✅ Đã cập nhật bài viết thành công!"_s));
    EXPECT_EQ(item(u"page"_s)->property("background").value<QColor>(), QColor(0xFF10B981));
    // Exactly one entry in the log proves that the second save never reached the backend.
    EXPECT_EQ(backend_->calls.filter(u"editPublicPost"_s), QStringList{u"editPublicPost $p Bài mới #sửa"_s});
    const core::PostDto& saved = postInFeed(u"$p"_s);
    EXPECT_EQ(saved.content(), u"Bài mới #sửa"_s);
    // b.png survives although its tile was clicked away during the save: the lists were taken when
    // the save began, after a.png had been removed.
    EXPECT_EQ(saved.mediaUrls(), QStringList{u"mxc://hs/b.png"_s});
    // The post came without media types, so this one was derived from the .png address and saved
    // along.
    EXPECT_EQ(saved.mediaTypes(), QStringList{u"image"_s});
    EXPECT_EQ(saved.hashtags(), QStringList{u"#sửa"_s});
    EXPECT_TRUE(saved.isEdited());
    EXPECT_TRUE(until([&] { return dialog_.isNull(); })) << "the dialog closed and was dropped";
}

TEST_F(EditPostViewTest, ADialogClosedDuringItsSaveLetsTheSaveFinishWithoutAWord)
{
    setPosts({ownPost(u"$p"_s)});
    ASSERT_NO_FATAL_FAILURE(showDialog(u"$p"_s));
    backend_->held.insert(u"editPublicPost"_s);
    item(u"editPostField"_s, root())->setProperty("text", u"Đã đóng"_s);
    click(saveButton());
    ASSERT_TRUE(awaitHeld());
    QMetaObject::invokeMethod(dialog_, "close");
    // The dialog has to be gone before the backend answers; otherwise the answer could still find
    // it open and show its message.
    ASSERT_TRUE(until([&] { return dialog_.isNull(); }));
    backend_->release();
    // Both conditions are needed: no call left waiting, and the new text in the feed, which shows
    // that the save outlived its dialog.
    ASSERT_TRUE(until([&] { return backend_->waiting() == 0 && postInFeed(u"$p"_s).content() == u"Đã đóng"_s; }));
    // Gives a late message the chance to appear before its absence is checked.
    settle();
    EXPECT_TRUE(snackBar().isEmpty()) << snackBar().toStdString();
}

TEST_F(EditPostViewTest, ARefusedSaveKeepsTheEditorAndPutsThePostBack)
{
    // Kept as a copy so that the feed's post can be compared as a whole after the refusal, not
    // just by its text.
    const core::PostDto before = ownPost(u"$p"_s, [](auto& f) { f.mediaUrls = {u"mxc://hs/a.png"_s}; });
    setPosts({before});
    ASSERT_NO_FATAL_FAILURE(showPage(u"$p"_s));
    // The refusal's text must reach the user behind the editor's own prefix.
    backend_->refusals.insert(u"editPublicPost"_s, u"Máy chủ từ chối"_s);
    item(u"editPostField"_s)->setProperty("text", u"Sửa lại"_s);
    // Ctrl+Enter in the field saves.
    item(u"editPostField"_s)->forceActiveFocus();
    view_.sendKey(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(awaitSnackBar(
        u"Lỗi cập nhật bài viết: Máy chủ từ chối"_s))
        << snackBar().toStdString();
    EXPECT_TRUE(saveButton()->isEnabled());
    EXPECT_EQ(saveLabel(), u"LƯU"_s);
    EXPECT_EQ(item(u"editPostField"_s)->property("text").toString(), u"Sửa lại"_s);
    EXPECT_EQ(editor()->keptMediaUrls(), QStringList{u"mxc://hs/a.png"_s});
    EXPECT_EQ(postInFeed(u"$p"_s), before) << "every card shows the post as it was";
    EXPECT_TRUE(isShown(u"editPostContent"_s));

    hideSnackBar();
    // With the refusal lifted, the text still in the field is saved without being typed again.
    backend_->refusals.clear();
    // Meta with Return has to save just as Ctrl does.
    view_.sendKey(Qt::Key_Return, Qt::MetaModifier);
    ASSERT_TRUE(awaitSnackBar(u"✅ Đã cập nhật bài viết thành công!"_s));
    EXPECT_EQ(postInFeed(u"$p"_s).content(), u"Sửa lại"_s);
}

TEST_F(EditPostViewTest, DocumentsArePickedIntoTheirPlacesAndCountedAndEmptyOnesSkippedSilently)
{
    setPosts({ownPost(u"$p"_s, [](auto& f) {
        f.mediaUrls = {u"mxc://hs/a.png"_s};
        f.fileAttachments = {file(u"cũ.docx"_s, 2048)};
    })});
    ASSERT_NO_FATAL_FAILURE(showPage(u"$p"_s));
    QSignalSpy toasts(editor(), &EditPostController::toastRequested);
    // Three files for three outcomes: a picture for the grid, a document of 4 bytes for the rows
    // and an empty file to be dropped.
    files_.answer({files_.write(u"chụp.png"_s, tessaly::testing::pngBytes({4, 4}, Qt::red)),
                   files_.write(u"Kế hoạch.pdf"_s, "%PDF"), files_.write(u"trống.txt"_s, {})});
    click(item(u"editAddDocuments"_s));
    EXPECT_EQ(files_.selector().titles.value(0), u"Thêm tệp tài liệu (PDF, Word, Excel, ZIP...)"_s);
    EXPECT_TRUE(files_.selector().lastMultiple);
    ASSERT_EQ(toasts.size(), 1);
    // The count covers what was added, 2 of the 3 picked, and the picture is counted too.
    EXPECT_EQ(toasts.at(0).at(0).toString(), u"Đã thêm 2 tệp đính kèm"_s);
    // A picture picked as a document joins the grid after the kept media.
    ASSERT_EQ(editor()->newMedia().size(), 1);
    EXPECT_EQ(editor()->newMedia().front().name(), u"chụp.png"_s);
    // Index 0 is the kept a.png, so the first new picture is at 1.
    QQuickItem* tile = item(u"editMediaTile1"_s);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(find(u"editTileVideo"_s, tile), nullptr);
    ASSERT_EQ(editor()->newFiles().size(), 1);
    // Row 0 is the kept cũ.docx; new files follow the kept ones here as in the grid.
    EXPECT_EQ(text(u"editFileName"_s, item(u"editFileRow1"_s)), u"Kế hoạch.pdf"_s);
    EXPECT_EQ(text(u"editFileDetail"_s, item(u"editFileRow1"_s)), u"PDF • 4 B"_s);

    // Only empty documents: nothing is added and nothing is said.
    files_.answer({files_.write(u"rỗng.pdf"_s, {})});
    click(item(u"editAddDocuments"_s));
    // Still the one message from the first pick.
    EXPECT_EQ(toasts.size(), 1);
    EXPECT_EQ(editor()->newFiles().size(), 1);

    // New ones are removed by their place in the grid and the rows.
    click(item(u"editTileRemove"_s, item(u"editMediaTile1"_s)));
    click(item(u"editFileRemove"_s, item(u"editFileRow1"_s)));
    EXPECT_TRUE(editor()->newMedia().isEmpty());
    EXPECT_TRUE(editor()->newFiles().isEmpty());
    // Index 1 has to be translated to the first new entry; taken as an index into the kept list it
    // would miss, and the kept entries must stay untouched.
    EXPECT_EQ(editor()->keptMediaUrls().size(), 1);
    EXPECT_EQ(editor()->keptFiles().size(), 1);

    // Without a file dialog the documents button says why; the picture button says nothing.
    plugins::PluginRegistry::install(nullptr);
    click(item(u"editAddImages"_s));
    EXPECT_EQ(toasts.size(), 1);
    click(item(u"editAddDocuments"_s));
    ASSERT_EQ(toasts.size(), 2);
    EXPECT_EQ(toasts.at(1).at(0).toString(), u"Không thể chọn tệp: Máy này không có hộp chọn tệp."_s);
}

TEST_F(EditPostViewTest, PicturesAndAVideoFromTheirDialogsAndPastedFilesJoinTheLists)
{
    setPosts({ownPost(u"$p"_s)});
    ASSERT_NO_FATAL_FAILURE(showPage(u"$p"_s));
    QSignalSpy toasts(editor(), &EditPostController::toastRequested);
    files_.answer({files_.write(u"một.png"_s, tessaly::testing::pngBytes({3, 3}, Qt::green)),
                   files_.write(u"hai.png"_s, tessaly::testing::pngBytes({3, 3}, Qt::yellow))});
    click(item(u"editAddImages"_s));
    // The content is no film and the extension is in capitals, so the name alone has to make it a
    // video, whatever its case.
    files_.answer({files_.write(u"a.MOV"_s, "not really a film")});
    click(item(u"editAddVideo"_s));
    ASSERT_TRUE(until([&] { return editor()->newMedia().size() == 3; }));
    EXPECT_EQ(files_.selector().titles, (QStringList{u"Thêm ảnh"_s, u"Thêm video"_s}));
    EXPECT_NE(find(u"editTileVideo"_s, item(u"editMediaTile2"_s)), nullptr) << "a.MOV is a video to the editor";
    // A picked file has a path, so its tile loads from a file address; a pasted one has only bytes
    // and needs a data address.
    EXPECT_EQ(item(u"editMediaTile0"_s)->property("entry").toMap().value(u"localSource"_s).toString(),
              QUrl::fromLocalFile(editor()->newMedia().front().localPath()).toString());
    EXPECT_EQ(toasts.size(), 0) << "the picture and video dialogs say nothing";

    // Pasted: a picture and a spreadsheet, the picture shown from its bytes.
    const QByteArray png = tessaly::testing::pngBytes({2, 2}, Qt::blue);
    // Pasted files arrive with their bytes, name, mime type and kind, and are announced with a
    // count, unlike those from the picture and video dialogs.
    editor()->ingestIncomingFiles(
        {QVariant::fromValue(SocialIncomingFile(png, u"pasted_1.png"_s, u"image/png"_s, SocialAttachmentKind::image)),
         QVariant::fromValue(SocialIncomingFile("xlsx", u"Bảng.xlsx"_s, u"application/vnd.ms-excel"_s,
                                                SocialAttachmentKind::document))});
    settle();
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts.at(0).at(0).toString(), u"Đã thêm 2 tệp đính kèm"_s);
    // Three picked entries hold 0 to 2, so the pasted picture is at 3.
    EXPECT_TRUE(item(u"editMediaTile3"_s)->property("entry").toMap().value(u"localSource"_s).toString().startsWith(
        u"data:image/png;base64,"_s));
    EXPECT_EQ(text(u"editFileName"_s, item(u"editFileRow0"_s)), u"Bảng.xlsx"_s);
    EXPECT_EQ(saveLabel(), u"LƯU"_s);
}

} // namespace
} // namespace tessaly::features::social
