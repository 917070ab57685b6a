/*
 * Follows files from a pick, drop or paste to what a post would attach, and on to the names and
 * links used for uploading. PostAttachmentIntake sorts its input into pictures or videos and
 * documents, refuses files over the limit one by one, and fails the whole selection when an entry
 * cannot be taken as a file. The from... methods return that result directly, while takeUrls()
 * announces it through the signals taken, refused and failed. The surface, composer or editor,
 * changes the wording and which endings count as video. Large files are made sparse, and peak
 * memory is measured to show that refused files are never loaded.
 */
#include "features/social/utils/post_attachment_intake.h"
#include "features/social/utils/post_attachment_uploads.h"
#include "features/social/utils/social_attachment_upload.h"
#include "features/social/utils/social_paste_drop_intake.h"
#include "tests/support/await_task.h"
#include "tests/support/peak_resident_bytes.h"
#include "tests/support/process_runner.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;
using Surface = PostAttachmentIntake::Surface;

// 52,428,800 bytes, the limit set before each fixture test. It is inclusive: a picture of exactly
// this size is still taken.
constexpr qint64 kLimit = 50LL * 1024 * 1024;

using tessaly::testing::peakResidentBytes;
using tessaly::testing::restartPeakResident;

// Each test gets its own temporary folder and a fresh intake, so files, limits and surfaces set by
// one test do not reach the next.
class PostAttachmentIntakeTest : public ::testing::Test {
protected:
    void SetUp() override { intake_.setLimitBytes(kLimit); }

    QString pathOf(const QString& name) const { return QDir(folder_.path()).filePath(name); }
    QUrl fileWith(const QString& name, const QByteArray& bytes) const
    {
        // The file object closes on return, which flushes the bytes, so the intake sees the full
        // size as soon as it has the URL.
        QFile file(pathOf(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QUrl::fromLocalFile(file.fileName());
    }
    // A file of that size whose blocks were never written: reading it would fill memory with zeros.
    QUrl sparseFile(const QString& name, qint64 size) const
    {
        QFile file(pathOf(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
        return QUrl::fromLocalFile(file.fileName());
    }

    QTemporaryDir folder_;
    PostAttachmentIntake intake_;
};

TEST_F(PostAttachmentIntakeTest, APickedPdfAndJpegBecomeADocumentAndAPictureKeptByItsPath)
{
    const QByteArray pdf = "%PDF-1.4 báo cáo";
    // The content is plain text ten characters long, hence the size of 10 below. The type
    // image/jpeg can therefore only come from the name, and the ending has to be recognised in
    // capitals.
    const QUrl jpeg = fileWith(u"Ảnh hội nghị.JPG"_s, "jpeg bytes");
    // Four picks but only two results: the empty text file and the web address drop out without a
    // refusal and without failing the selection.
    const QList<QUrl> picked{fileWith(u"Báo cáo.pdf"_s, pdf), jpeg, fileWith(u"trống.txt"_s, {}),
                             QUrl(u"https://site.example/a.png"_s)};
    const PostAttachmentIntakeResult result = intake_.fromLocalFiles(picked);
    ASSERT_FALSE(result.failure.has_value()) << result.failure->toStdString();
    EXPECT_TRUE(result.refusals.isEmpty());
    ASSERT_EQ(result.media.size(), 1);
    const PostMediaEntry& picture = result.media.front();
    EXPECT_EQ(picture.localPath(), jpeg.toLocalFile());
    EXPECT_EQ(picture.name(), u"Ảnh hội nghị.JPG"_s);
    EXPECT_EQ(picture.mimeType(), u"image/jpeg"_s);
    EXPECT_EQ(picture.size(), 10);
    EXPECT_TRUE(picture.bytes().isEmpty()) << "a picture is read only when it uploads";
    EXPECT_EQ(picture.previewUrl(), jpeg);
    // Documents are treated differently from pictures: their bytes are read at once, so the
    // comparison includes the PDF's content.
    ASSERT_EQ(result.documents.size(), 1);
    EXPECT_EQ(result.documents.front(),
              SocialIncomingFile(pdf, u"Báo cáo.pdf"_s, u"application/pdf"_s, SocialAttachmentKind::document));

    // The composer's wording is what a new intake uses, since no surface has been set yet. It
    // names the two kinds separately and leaves out one that is missing, whereas the editor gives
    // only the sum, 1 + 1 = 2.
    EXPECT_EQ(intake_.toastText(result), u"Đã đính kèm 1 ảnh/video và 1 tệp tài liệu"_s);
    EXPECT_EQ(intake_.toastText({.media = result.media}), u"Đã đính kèm 1 ảnh/video"_s);
    EXPECT_EQ(intake_.toastText({.documents = result.documents}), u"Đã đính kèm 1 tệp tài liệu"_s);
    EXPECT_EQ(intake_.toastText({}), QString());
    intake_.setSurface(Surface::Editor);
    EXPECT_EQ(intake_.toastText(result), u"Đã thêm 2 tệp đính kèm"_s);

    // What a view is handed.
    QSignalSpy taken(&intake_, &PostAttachmentIntake::taken);
    intake_.takeUrls(picked);
    ASSERT_EQ(taken.size(), 1);
    EXPECT_EQ(taken.front().at(0).toList().front().value<PostMediaEntry>(), picture);
    EXPECT_EQ(taken.front().at(1).toList().front().value<SocialIncomingFile>(), result.documents.front());
    EXPECT_EQ(taken.front().at(2).toString(), u"Đã thêm 2 tệp đính kèm"_s);
}

TEST_F(PostAttachmentIntakeTest, FilesOverTheLimitAreRefusedByTheirSizeWithoutBeingRead)
{
    // 4 GiB no longer fits a 32-bit int, so the LL suffix is needed to keep the multiplication
    // from overflowing.
    constexpr qint64 huge = 4LL * 1024 * 1024 * 1024;
    const QList<QUrl> picked{sparseFile(u"quay màn hình.mp4"_s, huge), sparseFile(u"sao lưu.zip"_s, huge),
                             fileWith(u"ghi chú.txt"_s, "ok"), sparseFile(u"vừa đủ.png"_s, kLimit)};
    QSignalSpy refused(&intake_, &PostAttachmentIntake::refused);
    QSignalSpy taken(&intake_, &PostAttachmentIntake::taken);
    // The peak is restarted just before the pick, so the difference taken afterwards covers only
    // this intake. Its bound of huge / 4 is 1 GiB: loading even one of the two refused files would
    // go past it, while the small files that are taken stay well below.
    const qint64 before = restartPeakResident();
    ASSERT_GT(before, 0);
    intake_.takeUrls(picked);
    const QStringList expected{u"quay màn hình.mp4: Tệp quá lớn so với giới hạn của máy chủ"_s,
                               u"sao lưu.zip: Tệp quá lớn so với giới hạn của máy chủ"_s};
    // Each file over the limit gets its own signal, in the order picked. Unlike a failure, a
    // refusal leaves the rest of the selection alone, so taken is still sent once with the picture
    // and the text file.
    ASSERT_EQ(refused.size(), 2);
    EXPECT_EQ(QStringList({refused[0].at(0).toString(), refused[1].at(0).toString()}), expected);
    ASSERT_EQ(taken.size(), 1);
    EXPECT_EQ(taken.front().at(0).toList().size(), 1) << "a picture of exactly the limit is taken";
    EXPECT_EQ(taken.front().at(1).toList().size(), 1);
    EXPECT_LT(peakResidentBytes() - before, huge / 4) << "the refused files were read into memory";

    // Received files are held to the same limit, and nothing is left out without one.
    const SocialIncomingFile big(QByteArray(2048, 'x'), u"ảnh lớn.png"_s, u"image/png"_s, SocialAttachmentKind::image);
    // 2048 bytes against a limit of 1024 must be refused even though the data is already in
    // memory. With -1, which stands for no known limit, the same file goes through.
    intake_.setLimitBytes(1024);
    EXPECT_EQ(intake_.fromIncoming({big}).refusals, QStringList{u"ảnh lớn.png: Tệp quá lớn so với giới hạn của máy chủ"_s});
    intake_.setLimitBytes(-1);
    EXPECT_EQ(intake_.fromIncoming({big}).media.size(), 1);
}

TEST_F(PostAttachmentIntakeTest, WithoutAKnownLimitTheOwnCapRefusesPicksDropsAndPastesUnread)
{
    // The homeserver's limit is pending, could not be asked or is not named.
    intake_.setLimitBytes(-1);
    SocialPasteDropIntake zone;
    // One byte over the cap, the smallest size that must be refused when no other limit is known.
    const QUrl archive = sparseFile(u"sao lưu.zip"_s, kSocialAttachmentCapBytes + 1);
    const QUrl notes = fileWith(u"ghi chú.txt"_s, "ok");
    const QString refusal = u"sao lưu.zip: Tệp quá lớn so với giới hạn của máy chủ"_s;

    QSignalSpy refused(&intake_, &PostAttachmentIntake::refused);
    QSignalSpy taken(&intake_, &PostAttachmentIntake::taken);
    const qint64 before = restartPeakResident();
    ASSERT_GT(before, 0);
    intake_.takeUrls({archive, notes});
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.front().at(0).toString(), refusal);
    ASSERT_EQ(taken.size(), 1);
    EXPECT_EQ(taken.front().at(1).toList().size(), 1) << "a file under the cap still goes";

    QSignalSpy zoneRefused(&zone, &SocialPasteDropIntake::fileRefused);
    QSignalSpy received(&zone, &SocialPasteDropIntake::filesReceived);
    // The call reports true although one of its two files is refused: the refused one goes out
    // through fileRefused and the other through filesReceived.
    EXPECT_TRUE(zone.takeUrls({archive, notes}));
    QMimeData copied;
    copied.setUrls({archive});
    // Here the only file is refused. The call still returns true, but filesReceived must not be
    // sent with an empty list, so its count stays at one while the refusals reach two.
    EXPECT_TRUE(zone.takeMimeData(&copied, 0));
    ASSERT_EQ(zoneRefused.size(), 2);
    EXPECT_EQ(zoneRefused.back().at(0).toString(), refusal);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.front().at(0).toList().size(), 1);

    // The measurement spans the pick, the drop and the paste. Reading the archive in any of them
    // would take cap + 1 bytes and break this bound.
    EXPECT_LT(peakResidentBytes() - before, kSocialAttachmentCapBytes) << "the refused file was read into memory";
}

TEST_F(PostAttachmentIntakeTest, AFolderOrAMissingFileFailsTheWholeSelection)
{
    ASSERT_TRUE(QDir(folder_.path()).mkdir(u"Ảnh chuyến đi"_s));
    const QUrl kept = fileWith(u"a.pdf"_s, "%PDF");
    // The prefix belongs to the surface and the rest to the cause. A folder gets its own wording,
    // while a missing file carries the system's error text after its name.
    const struct {
        QString name;
        Surface surface;
        QString failure;
    } cases[] = {
        {u"Ảnh chuyến đi"_s, Surface::Composer, u"Không thể chọn tệp đính kèm: Ảnh chuyến đi: là một thư mục"_s},
        {u"Ảnh chuyến đi"_s, Surface::Editor, u"Không thể chọn tệp: Ảnh chuyến đi: là một thư mục"_s},
        {u"đã xoá.docx"_s, Surface::Composer, u"Không thể chọn tệp đính kèm: đã xoá.docx: No such file or directory"_s},
    };
    for (const auto& c : cases) {
        intake_.setSurface(c.surface);
        // The spies are made anew for each case, so the counts start from zero and an earlier
        // failure cannot satisfy a later check.
        QSignalSpy failed(&intake_, &PostAttachmentIntake::failed);
        QSignalSpy taken(&intake_, &PostAttachmentIntake::taken);
        // The good file comes first, so it has been looked at before the bad one turns up. It must
        // still not be handed out.
        intake_.takeUrls({kept, QUrl::fromLocalFile(pathOf(c.name))});
        ASSERT_EQ(failed.size(), 1) << c.name.toStdString();
        EXPECT_EQ(failed.front().at(0).toString(), c.failure);
        EXPECT_TRUE(taken.isEmpty()) << "nothing of a failed selection is attached";
    }
}

TEST_F(PostAttachmentIntakeTest, ReceivedFilesSplitIntoMediaAndDocuments)
{
    const SocialIncomingFile pasted("png", u"pasted_1700000000456.png"_s, u"image/png"_s, SocialAttachmentKind::image);
    const SocialIncomingFile clip("mp4", u"clip.mp4"_s, u"video/mp4"_s, SocialAttachmentKind::video);
    const SocialIncomingFile sheet("xlsx", u"Bảng lương.xlsx"_s, u"application/vnd.ms-excel"_s, SocialAttachmentKind::document);
    const SocialIncomingFile empty(QByteArray(), u"rỗng.png"_s, u"image/png"_s, SocialAttachmentKind::image);
    // The empty picture is dropped although its kind is image, and the document goes to its own
    // list. The media keep their order, so the clip, fourth in the input, becomes media[1].
    const PostAttachmentIntakeResult result = intake_.fromIncoming({pasted, sheet, empty, clip});
    ASSERT_EQ(result.media.size(), 2);
    EXPECT_EQ(result.media[0], PostMediaEntry::fromIncoming(pasted));
    EXPECT_TRUE(result.media[0].inMemory());
    EXPECT_EQ(result.media[0].bytes(), QByteArray("png"));
    // A picture in memory has no file to point to, so its preview is a data URL built from the
    // bytes: the three letters "png" encode to cG5n.
    EXPECT_EQ(result.media[0].previewUrl(), QUrl(u"data:image/png;base64,cG5n"_s));
    EXPECT_EQ(result.media[1].name(), u"clip.mp4"_s);
    EXPECT_EQ(result.documents, QList<SocialIncomingFile>{sheet});
}

TEST(PostMediaVideoTest, TheComposerTakesMoreEndingsThanTheEditor)
{
    // None of these paths is created by the test, so the answer has to come from the name and the
    // type alone.
    const auto local = [](const QString& path, const QString& mime = QString()) {
        return PostMediaEntry::fromLocalFile(path, 1, mime);
    };
    const auto inMemory = [](const QString& name, const QString& mime) {
        return PostMediaEntry::fromIncoming(SocialIncomingFile("x", name, mime, SocialAttachmentKind::video));
    };
    // Letter case is ignored and the dot is required: CHUYẾN ĐI.MKV is a video for the composer,
    // but a file called just mp4 is one for neither. The editor turns down the endings .mkv and
    // .avi, yet accepts a nameless Matroska file by its type.
    const struct {
        PostMediaEntry entry;
        bool composer;
        bool editor;
    } cases[] = {
        {local(u"/tmp/CHUYẾN ĐI.MKV"_s), true, false},
        {local(u"/tmp/a.avi"_s), true, false},
        {local(u"/tmp/a.MOV"_s), true, true},
        {local(u"/tmp/a.m4v"_s), true, true},
        {local(u"/tmp/a.webm"_s), true, true},
        {local(u"/tmp/không tên"_s, u"Video/x-matroska"_s), true, true},
        {local(u"/tmp/a.png"_s, u"image/png"_s), false, false},
        {local(u"/tmp/mp4"_s), false, false},
        {inMemory(u"clip.MP4"_s, QString()), true, true},
        {inMemory(QString(), u"video/mp4"_s), true, true},
    };
    PostAttachmentIntake intake;
    for (const auto& c : cases) {
        EXPECT_EQ(PostAttachmentIntake::isComposerVideo(c.entry), c.composer) << c.entry.localPath().toStdString();
        EXPECT_EQ(PostAttachmentIntake::isEditorVideo(c.entry), c.editor) << c.entry.localPath().toStdString();
        // isVideo() must follow the surface set last, giving the same answer as the static check
        // for that surface. The switch goes both ways, so an answer remembered from the editor
        // would show up.
        intake.setSurface(Surface::Editor);
        EXPECT_EQ(intake.isVideo(c.entry), c.editor);
        intake.setSurface(Surface::Composer);
        EXPECT_EQ(intake.isVideo(c.entry), c.composer);
    }
}

TEST(PostMediaUploadNameTest, TheBaseNameElsePositionalNamesAndOneVideoSuffix)
{
    // Backslashes separate folders too, so C:\Users\an\b.png gives b.png. A name that ends in a
    // separator leaves nothing behind it and falls back to kind and index, as a missing name does:
    // index 3 and a video give video_3.mp4.
    const struct {
        PostMediaEntry entry;
        int index;
        bool video;
        QString name;
    } cases[] = {
        {PostMediaEntry::fromLocalFile(u"/home/an/Ảnh/a.MOV"_s, 1, {}), 0, true, u"a.MOV"_s},
        {PostMediaEntry::fromIncoming(SocialIncomingFile("x", u"C:\\Users\\an\\b.png"_s, {}, SocialAttachmentKind::image)), 1,
         false, u"b.png"_s},
        {PostMediaEntry::fromIncoming(SocialIncomingFile("x", QString(), u"image/png"_s, SocialAttachmentKind::image)), 2,
         false, u"image_2.png"_s},
        {PostMediaEntry::fromIncoming(SocialIncomingFile("x", u"C:\\clips\\"_s, {}, SocialAttachmentKind::video)), 3, true,
         u"video_3.mp4"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(postMediaUploadName(c.entry, c.index, c.video), c.name);
    const QString link = u"http://127.0.0.1:1/_matrix/media/r0/download/localhost/m1"_s;
    // The suffix marks a link as a video. A link that already ends in #video stays as it is, so
    // applying the function again does not pile up suffixes.
    EXPECT_EQ(postVideoLink(link), link + u"#video.mp4"_s);
    EXPECT_EQ(postVideoLink(link + u"#video"_s), link + u"#video"_s);
}

TEST(PostAttachmentSignedOutTest, TheSessionsOwnErrorEndsItBeforeAnyStep)
{
    int steps = 0;
    const PostMediaEntry picture =
        PostMediaEntry::fromIncoming(SocialIncomingFile("png", u"a.png"_s, u"image/png"_s, SocialAttachmentKind::image));
    QString failure;
    try {
        // The callback counts progress steps. It holds steps by reference, which works because
        // awaitTask() waits for the upload to end while the variable is still in scope.
        testing::awaitTask(uploadPostAttachments({picture}, {}, PostAttachmentIntake::isComposerVideo,
                                                 [&](int, int) { ++steps; }));
    } catch (const SocialUploadError& error) {
        failure = error.text();
    }
    EXPECT_EQ(failure, u"Not logged in"_s);
    EXPECT_EQ(steps, 0);
    // The user is still signed out here, yet nothing is thrown: with no files to send, the upload
    // returns an empty result before a session matters. The empty callback is accepted as well.
    const PostAttachmentUploadResult nothing =
        testing::awaitTask(uploadPostAttachments({}, {}, PostAttachmentIntake::isComposerVideo, {}));
    EXPECT_TRUE(nothing.mediaUrls.isEmpty() && nothing.fileAttachments.isEmpty());
}

// The video picker's five minutes, read from real files made by GStreamer's tools.
TEST_F(PostAttachmentIntakeTest, AVideoLongerThanFiveMinutesIsNotTaken)
{
    // The clips are made on the spot, so a machine without this tool skips the test instead of
    // failing it.
    const QString gstLaunch = QStandardPaths::findExecutable(u"gst-launch-1.0"_s);
    if (gstLaunch.isEmpty())
        GTEST_SKIP() << "gst-launch-1.0 makes the test videos";
    // At one frame per second the number of buffers equals the length in seconds, so 301 buffers
    // give a clip one second over the 300 allowed. Frames of 16 by 16 pixels keep even the long
    // one small.
    const auto video = [&](int seconds) {
        const QString path = pathOf(u"clip_%1.avi"_s.arg(seconds));
        const testing::ProcessResult made = testing::runProcess(
            {.program = gstLaunch,
             .arguments = {u"-q"_s, u"videotestsrc"_s, u"num-buffers=%1"_s.arg(seconds), u"!"_s,
                           u"video/x-raw,framerate=1/1,width=16,height=16"_s, u"!"_s, u"jpegenc"_s, u"!"_s, u"avimux"_s,
                           u"!"_s, u"filesink"_s, u"location="_s + path}});
        EXPECT_EQ(made.exitCode, 0) << made.standardError.toStdString();
        return QUrl::fromLocalFile(path);
    };
    const QUrl shortClip = video(3);
    const QUrl longClip = video(301);
    // Checking a picked video is a task that has to be awaited, unlike fromLocalFiles(), which
    // returns its result at once.
    const PostAttachmentIntakeResult kept = testing::awaitTask(intake_.fromPickedVideo(shortClip));
    ASSERT_EQ(kept.media.size(), 1);
    EXPECT_EQ(kept.media.front().localPath(), shortClip.toLocalFile());
    const PostAttachmentIntakeResult refused = testing::awaitTask(intake_.fromPickedVideo(longClip));
    EXPECT_TRUE(refused.media.isEmpty());
    EXPECT_EQ(refused.failure, u"Không thể chọn video: Video dài quá 5 phút"_s);
    // The same long clip is used again, so only the surface differs. The editor must return an
    // empty result and no failure text, where the composer explained the refusal.
    intake_.setSurface(Surface::Editor);
    const PostAttachmentIntakeResult dropped = testing::awaitTask(intake_.fromPickedVideo(longClip));
    EXPECT_EQ(dropped.count(), 0);
    EXPECT_FALSE(dropped.failure.has_value()) << "the editor drops a picker's failure without a word";
}

} // namespace
} // namespace tessaly::features::social
