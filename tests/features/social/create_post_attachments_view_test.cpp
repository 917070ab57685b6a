/*
 * Feeds attachments into the composer by the ways it takes them here: the file and photo tools, a
 * drop, a paste, files handed over on opening, and the camera. A test first writes the fake
 * gateway's answer, then clicks the tool that asks for it, so the answer has to be in place before
 * the click. Results are read from the controller's properties and from named items in the scene.
 * Toasts count as results too, including their absence.
 */
#include "features/social/utils/social_paste_drop_intake.h"
#include "tests/features/social/post_composer_fixture.h"

#include <QMimeData>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

using CreatePostAttachmentsTest = CreatePostSceneTest;

// The document tool takes pictures as well: the files are sorted by kind, so the jpg goes to the
// media although the pdf was picked first.
TEST_F(CreatePostAttachmentsTest, APdfAndAJpegFromTheFileDialogBecomeAMediaCellAndADocumentRow)
{
    showPage();
    // The pdf's bytes are the letter p 2048 times, with no PDF header, so the badge below has to
    // come from the name.
    gateway_.nextPick = {fileWith(u"báo cáo.pdf"_s, QByteArray(2048, 'p')), fileWith(u"ảnh.jpg"_s, png())};
    click(named(u"tool_file"_s));
    ASSERT_EQ(gateway_.picks.size(), 1u);
    EXPECT_EQ(gateway_.picks.front().first, PostComposerGateway::PickKind::documents);
    EXPECT_EQ(toastText(), u"Đã đính kèm 1 ảnh/video và 1 tệp tài liệu"_s);
    EXPECT_EQ(mediaNames(), QStringList{u"ảnh.jpg"_s});
    EXPECT_TRUE(isShown(u"createPostMediaCell0"_s));
    EXPECT_EQ(named(u"postDocumentName"_s)->property("text").toString(), u"báo cáo.pdf"_s);
    EXPECT_EQ(named(u"postDocumentBadge"_s)->property("text").toString(), u"PDF"_s);
    EXPECT_EQ(named(u"postDocumentSize"_s)->property("text").toString(), u"2.0 KB"_s);
    EXPECT_TRUE(isShown(u"tool_fileBadge"_s));
    EXPECT_TRUE(composer()->property("canSubmit").toBool());

    shoot(u"create-post-page"_s);
    click(named(u"postDocumentRemove0"_s));
    // fileCount counts documents alone: the picture is still attached, yet the count is 0 and the
    // tool's badge goes.
    EXPECT_EQ(composer()->property("fileCount").toInt(), 0);
    EXPECT_FALSE(isShown(u"tool_fileBadge"_s));
}

TEST_F(CreatePostAttachmentsTest, PhotosComeSilentlyAndRemovingTheMiddleOneKeepsTheOrder)
{
    showPage();
    // The first click uses this answer up. The later click finds none and so stands for the
    // cancelled dialog.
    gateway_.nextPick = {fileWith(u"một.png"_s, png()), fileWith(u"hai.png"_s, png()), fileWith(u"ba.png"_s, png())};
    click(named(u"tool_photo"_s));
    EXPECT_EQ(gateway_.picks.front().first, PostComposerGateway::PickKind::photos);
    EXPECT_EQ(toastText(), QString());
    EXPECT_EQ(mediaNames(), (QStringList{u"một.png"_s, u"hai.png"_s, u"ba.png"_s}));
    // Index 1 is the middle of 0, 1 and 2; afterwards the third picture holds index 1.
    click(named(u"createPostMediaRemove1"_s));
    EXPECT_EQ(mediaNames(), (QStringList{u"một.png"_s, u"ba.png"_s}));
    // A cancelled dialog changes nothing.
    click(named(u"tool_photo"_s));
    EXPECT_EQ(mediaNames().size(), 2);
}

TEST_F(CreatePostAttachmentsTest, ADropAndAPastedPictureJoinTheMedia)
{
    showPage();
    auto* zone = scene_->findChild<SocialPasteDropIntake*>();
    ASSERT_NE(zone, nullptr);
    // The urls go straight to the intake, so no drag event has to be made up.
    EXPECT_TRUE(zone->takeUrls({fileWith(u"kéo thả.mp4"_s, "video")}));
    settle();
    EXPECT_EQ(toastText(), u"Đã đính kèm 1 ảnh/video"_s);
    QMimeData pasted;
    pasted.setImageData(QImage::fromData(png()));
    // A pasted picture brings no file name, so one is built from this number: it starts with
    // pasted_1700000000000.
    EXPECT_TRUE(zone->takeMimeData(&pasted, 1'700'000'000'000));
    settle();
    const QVariantList media = composer()->property("media").toList();
    ASSERT_EQ(media.size(), 2);
    // Media keep the order of arrival: the dropped video is 0, the pasted picture 1.
    EXPECT_TRUE(media[0].toMap().value(u"isVideo"_s).toBool());
    EXPECT_EQ(named(u"createPostVideoName"_s)->property("text").toString(), u"kéo thả.mp4"_s);
    EXPECT_FALSE(media[1].toMap().value(u"isVideo"_s).toBool());
    EXPECT_TRUE(media[1].toMap().value(u"name"_s).toString().startsWith(u"pasted_1700000000000"_s));
}

TEST_F(CreatePostAttachmentsTest, FilesHandedOverAreAttachedWithoutAWordAndMakeClosingAsk)
{
    const SocialIncomingFile photo(png(), u"khuôn mặt.png"_s, u"image/png"_s, SocialAttachmentKind::image);
    openDialog({{u"initialFiles"_s, QVariantList{QVariant::fromValue(photo)}}});
    EXPECT_EQ(mediaNames(), QStringList{u"khuôn mặt.png"_s});
    EXPECT_EQ(toastText(), QString());
    // Fails if the text is empty and the post cannot go. Nothing was typed, so the photo has to be
    // what allows submitting.
    EXPECT_FALSE(composer()->property("text").toString().isEmpty() && !composer()->property("canSubmit").toBool());
    click(named(u"createPostClose"_s));
    EXPECT_TRUE(popup(u"postCloseConfirm"_s, dialog_)->property("opened").toBool());
}

// How a feature below this one hands a photo over: a plain map through the script.
TEST_F(CreatePostAttachmentsTest, AFileHandedOverAsAMapIsAttachedAsAnImage)
{
    // The bytes are a PNG while the name and type say JPEG. The preview's url below carries the
    // declared type, so the bytes are not looked at to choose it.
    const QVariantMap photo{{u"bytes"_s, png()},
                            {u"name"_s, u"anh.jpg"_s},
                            {u"mimeType"_s, u"image/jpeg"_s},
                            {u"size"_s, png().size()},
                            {u"kind"_s, u"image"_s}};
    // The second map has a name but no bytes: it is skipped without a toast, and the first is
    // still attached.
    openDialog({{u"initialFiles"_s, QVariantList{photo, QVariantMap{{u"name"_s, u"rỗng.jpg"_s}}}}});
    EXPECT_EQ(mediaNames(), QStringList{u"anh.jpg"_s});
    EXPECT_EQ(toastText(), QString());
    // The bytes came through the script unchanged.
    const QUrl preview = composer()->property("media").toList().value(0).toMap().value(u"previewUrl"_s).toUrl();
    EXPECT_EQ(preview.toString(), u"data:image/jpeg;base64,"_s + QString::fromLatin1(png().toBase64()));
}

TEST_F(CreatePostAttachmentsTest, TheDialogKeepsToItsSizeWithEverythingAttached)
{
    pickers_.names.insert(u"@c1:hs"_s, u"Minh Châu"_s);
    openDialog({{u"initialMentions"_s, QStringList{u"@an:hs"_s, u"@c1:hs"_s}}});
    typeText(u"Tổng kết quý IV: cảm ơn cả nhóm! #NoiBo"_s);
    call("setFeeling", u"🥳 Hào hứng"_s);
    call("setLocation", u"Trụ sở Orvex"_s);
    call("attachPoll", pollOf(u"Liên hoan ở đâu?"_s, {u"Nhà hàng"_s, u"Văn phòng"_s}));
    // A wide picture, a tall one and a document, on top of text, tags, feeling, place and poll,
    // press on the dialog's height limit.
    gateway_.nextPick = {fileWith(u"biểu đồ.png"_s, testing::pngBytes(300, 200)),
                         fileWith(u"ảnh nhóm.png"_s, testing::pngBytes(200, 300)),
                         fileWith(u"báo cáo quý IV.pdf"_s, QByteArray(40'000, 'p'))};
    click(named(u"tool_file"_s));
    QQuickItem* frame = named(u"createPostDialogFrame"_s);
    ASSERT_NE(frame, nullptr);
    // 900 × 1100: at most 620 wide, 0.88 of the height (968) at the most.
    EXPECT_EQ(frame->width(), 620);
    EXPECT_LE(frame->height(), 968);
    EXPECT_GE(frame->height(), 380);
    shoot(u"create-post-dialog"_s);
}

TEST_F(CreatePostAttachmentsTest, WithoutACameraTheCameraSaysSo)
{
    showPage();
    click(named(u"tool_camera"_s));
    EXPECT_TRUE(awaitSnackBar(u"Máy này không có máy ảnh"_s));
    // Both messages read the same, so the first must go before the next click, or the second wait
    // would be met by it.
    hideSnackBar();
    click(named(u"tool_video"_s));
    click(named(u"videoCamera"_s));
    EXPECT_TRUE(awaitSnackBar(u"Máy này không có máy ảnh"_s));
    EXPECT_TRUE(mediaNames().isEmpty());
    // The refusal comes before a recording is started, not after one has failed.
    EXPECT_EQ(gateway_.recordings, 0);
}

TEST_F(CreatePostAttachmentsTest, WithACameraItsPhotoAndItsVideoJoinTheMedia)
{
    gateway_.camera = true;
    gateway_.photo = png();
    gateway_.recordedVideo = fileWith(u"quay.mp4"_s, "not really a film");
    showPage();
    click(named(u"tool_camera"_s));
    // The photo arrives after the click has returned, hence the wait. It has to be there before
    // the video is asked for, since the later wait counts to 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { settle(); return mediaNames().size() == 1; }, tessaly::testing::kAwaitCeilingMs));
    click(named(u"tool_video"_s));
    click(named(u"videoCamera"_s));
    EXPECT_EQ(gateway_.recordings, 1);
    // The stop button shows while the recording runs; the film joins the media after it is
    // pressed.
    ASSERT_TRUE(isShown(u"postVideoStop"_s));
    click(named(u"postVideoStop"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { settle(); return mediaNames().size() == 2; }, tessaly::testing::kAwaitCeilingMs));
    const QStringList names = mediaNames();
    // A photo is given a name made by the composer, while the film keeps the name of its file.
    EXPECT_TRUE(names[0].startsWith(u"camera_"_s) && names[0].endsWith(u".jpg"_s)) << names[0].toStdString();
    EXPECT_EQ(names[1], u"quay.mp4"_s);
    EXPECT_TRUE(composer()->property("media").toList()[1].toMap().value(u"isVideo"_s).toBool());
    EXPECT_FALSE(isShown(u"postVideoStop"_s));
}

} // namespace
} // namespace tessaly::features::social
