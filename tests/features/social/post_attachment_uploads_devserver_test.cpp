/*
 * Uploads post attachments to a devserver and checks the links, names and progress steps, or the
 * text of the error that ends the upload. A shared fixture template writes files to a temporary
 * folder and turns an upload error into its text, so the same helpers serve a direct session and
 * one behind a relay. Variants start the server with options that make it accept less, name no
 * limit or hold its answers. Size refusals are also checked against peak resident memory, to show
 * that the file was turned down without being read.
 */
#include "features/social/utils/post_attachment_intake.h"
#include "features/social/utils/post_attachment_uploads.h"
#include "features/social/utils/social_attachment_upload.h"
#include "platform/http/http_client.h"
#include "tests/core/social/social_devserver_fixture.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/support/peak_resident_bytes.h"
#include "tests/support/png_bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;
using core::RoomServiceDevserverTest;
using tessaly::testing::awaitTask;

// A post's attachments uploaded over the session on the devserver.
template <class Base>
class AttachmentUploads : public Base {
protected:
    using Base::Base;

    QString pathOf(const QString& name) const { return QDir(folder_.path()).filePath(name); }
    PostMediaEntry onDisk(const QString& name, const QByteArray& bytes) const
    {
        QFile file(pathOf(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The entry keeps the path and the size at this moment. A test that resizes or removes the
        // file afterwards therefore changes what the upload finds, not what the entry says.
        return PostMediaEntry::fromLocalFile(file.fileName(), bytes.size(), SocialFileUtils::resolveMimeType(
                                                                                SocialFileUtils::classifyFile(name), name));
    }
    // What the upload ended with: its text, or empty when it went through.
    QString failureOf(QList<PostMediaEntry> media, QList<SocialIncomingFile> files,
                      std::function<void(int, int)> onStep = {})
    {
        // SocialUploadError alone becomes text. Another exception type leaves this helper and
        // fails the test instead of passing for a refusal.
        try {
            awaitTask(uploadPostAttachments(std::move(media), std::move(files), PostAttachmentIntake::isComposerVideo,
                                            std::move(onStep)));
        } catch (const SocialUploadError& error) {
            return error.text();
        }
        return {};
    }

    // Must live as long as the fixture, because entries made from a path are opened again when the
    // upload runs.
    QTemporaryDir folder_;
};

using PostAttachmentUploadTest = AttachmentUploads<RoomServiceDevserverTest>;

// A plain GET of a post's link: what anyone holding the link downloads.
platform::http::HttpResponse download(const QString& link)
{
    // This client is separate from the session's, so the request carries no access token. It may
    // be a local because awaitTask returns after the answer has arrived.
    platform::http::HttpClient http;
    return awaitTask(http.send(platform::http::HttpRequest{"GET", QUrl(link)}));
}

TEST_F(PostAttachmentUploadTest, ThreeMediaAndTwoFilesUploadInOrderUnderTheirNames)
{
    const QByteArray png = tessaly::testing::pngBytes({8, 6}, Qt::darkCyan);
    // The explicit length 12 is needed because the data starts with zero bytes, which would end a
    // C string at once. The literal is split after \x18 because f is a hex digit and would
    // otherwise be read as part of the escape.
    const QByteArray clip = QByteArray("\0\0\0\x18" "ftypmp42", 12) + QByteArray(3000, 'v');
    const QByteArray generated = tessaly::testing::pngBytes({4, 4}, Qt::magenta);
    // The last entry has no path and an empty name, so the upload has to make up a name for it;
    // the table below expects image_2.png.
    const QList<PostMediaEntry> media{
        onDisk(u"Ảnh đội.png"_s, png), onDisk(u"Chuyến đi.MOV"_s, clip),
        PostMediaEntry::fromIncoming(SocialIncomingFile(generated, QString(), u"image/png"_s, SocialAttachmentKind::image))};
    const QList<SocialIncomingFile> files{
        SocialIncomingFile("%PDF-1.4 kế hoạch", u"Kế hoạch.pdf"_s, u"application/pdf"_s, SocialAttachmentKind::document),
        SocialIncomingFile(QByteArray(5000, 's'), u"Bảng.xlsx"_s,
                           u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"_s,
                           SocialAttachmentKind::document)};
    QList<std::pair<int, int>> steps;
    const PostAttachmentUploadResult result = awaitTask(uploadPostAttachments(
        media, files, PostAttachmentIntake::isComposerVideo, [&](int k, int n) { steps.append({k, n}); }));
    // The count runs on from media to files and starts at one: three media and two files give 1 to
    // 5 of 5.
    EXPECT_EQ(steps, (QList<std::pair<int, int>>{{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}));
    EXPECT_EQ(result.mediaTypes, (QStringList{u"image"_s, u"video"_s, u"image"_s}));
    ASSERT_EQ(result.mediaUrls.size(), 3);
    ASSERT_EQ(result.fileAttachments.size(), 2);

    const QString base = session().homeserverUrl().value_or(QString()) + u"/_matrix/media/r0/download/"_s;
    const struct {
        QString link;
        QByteArray bytes;
        QString name;
    } uploads[] = {
        {result.mediaUrls[0], png, u"Ảnh đội.png"_s},
        {result.mediaUrls[1], clip, u"Chuyến đi.MOV"_s},
        {result.mediaUrls[2], generated, u"image_2.png"_s},
        {result.fileAttachments[0].url(), files[0].bytes(), u"Kế hoạch.pdf"_s},
        {result.fileAttachments[1].url(), files[1].bytes(), u"Bảng.xlsx"_s},
    };
    // The bytes and the name are checked on the answer to the link itself, so a link that points
    // at the wrong upload fails even when the result lists have the right sizes.
    for (const auto& upload : uploads) {
        EXPECT_TRUE(upload.link.startsWith(base)) << upload.link.toStdString();
        const platform::http::HttpResponse answer = download(upload.link);
        ASSERT_EQ(answer.status, 200) << upload.link.toStdString();
        EXPECT_EQ(answer.body, upload.bytes) << upload.name.toStdString();
        // The header carries the name as percent-encoded UTF-8, so the expected name is encoded
        // the same way. A missing header becomes an empty array and fails here.
        EXPECT_TRUE(answer.header("content-disposition").value_or(QByteArray()).contains(upload.name.toUtf8().toPercentEncoding()))
            << upload.name.toStdString();
    }
    // The fragment marks the link as a video whatever the file's own extension, here .MOV.
    // Fragments are not part of an HTTP request, so the marked link downloaded like the others
    // above.
    EXPECT_TRUE(result.mediaUrls[1].endsWith(u"#video.mp4"_s));
    EXPECT_FALSE(result.mediaUrls[0].contains(u'#'));
    EXPECT_EQ(result.fileAttachments[1].name(), u"Bảng.xlsx"_s);
    EXPECT_EQ(result.fileAttachments[1].sizeBytes(), 5000);
    EXPECT_EQ(result.fileAttachments[1].mimeType(), files[1].mimeType());
}

TEST_F(PostAttachmentUploadTest, TheLimitIsTheServersAndAFileThatGrewOverItIsRefusedUnread)
{
    const std::optional<qint64> limit = awaitTask(socialUploadLimitBytes());
    EXPECT_EQ(limit, 50LL * 1024 * 1024);
    PostAttachmentIntake intake;
    intake.askLimit();
    // limitBytes is negative until the server has answered askLimit, so the wait ends on the first
    // value that is a real limit.
    ASSERT_TRUE(tessaly::testing::runUntil([&] { return intake.limitBytes() >= 0; }));
    EXPECT_EQ(intake.limitBytes(), limit);
    const PostMediaEntry picked = onDisk(u"màn hình.png"_s, tessaly::testing::pngBytes({4, 4}, Qt::red));
    // Grown after the pick, by blocks never written: reading it would fill memory with zeros.
    QFile grown(picked.localPath());
    // The LL suffix matters: 4 * 1024 * 1024 * 1024 is 2^32, which overflows a 32-bit int.
    ASSERT_TRUE(grown.resize(4LL * 1024 * 1024 * 1024));
    const qint64 before = tessaly::testing::restartPeakResident();
    ASSERT_GT(before, 0);
    QList<std::pair<int, int>> steps;
    EXPECT_EQ(failureOf({picked}, {}, [&](int k, int n) { steps.append({k, n}); }),
              u"Tệp quá lớn so với giới hạn của máy chủ"_s);
    // The step is reported before the file is refused, so even an upload that sends nothing counts
    // 1 of 1.
    EXPECT_EQ(steps, (QList<std::pair<int, int>>{{1, 1}}));
    // The bound of 1 GiB leaves room for ordinary growth of the process, while reading the 4 GiB
    // file whole would go well past it.
    EXPECT_LT(tessaly::testing::peakResidentBytes() - before, 1024LL * 1024 * 1024) << "the grown file was read";

    // A file gone since the pick.
    ASSERT_TRUE(QFile::remove(picked.localPath()));
    // The entry is the same as before; what changed is that its path leads nowhere, which has its
    // own text rather than the one for size.
    EXPECT_EQ(failureOf({picked}, {}), u"Tệp đã hết hạn, hãy chọn lại"_s);
}

// A server whose front takes less than it announces.
class SmallerAcceptingServerTest : public PostAttachmentUploadTest {
protected:
    // The options are passed to the devserver the base fixture starts, so the accepted size is
    // fixed before the session signs in.
    SmallerAcceptingServerTest() : PostAttachmentUploadTest({u"--media-upload-accept-bytes"_s, u"4096"_s}) {}
};

TEST_F(SmallerAcceptingServerTest, ItsRefusalEndsTheUploadWithTheTooLargeText)
{
    const SocialIncomingFile small("%PDF", u"nhỏ.pdf"_s, u"application/pdf"_s, SocialAttachmentKind::document);
    const SocialIncomingFile large(QByteArray(8192, 'x'), u"lớn.pdf"_s, u"application/pdf"_s, SocialAttachmentKind::document);
    EXPECT_EQ(failureOf({}, {small}), QString());
    // The 4-byte file fits under 4096 and goes first, then the 8192-byte one is refused by the
    // server. The text is the same as for a file refused before sending.
    EXPECT_EQ(failureOf({}, {small, large}), u"Tệp quá lớn so với giới hạn của máy chủ"_s);
}

// A server whose media configuration names no limit, or fails.
class UnknownLimitServerTest : public PostAttachmentUploadTest, public ::testing::WithParamInterface<const char*> {
protected:
    // GetParam is static and gtest sets the parameter before it constructs the fixture, so it can
    // be used here to choose the server's option.
    UnknownLimitServerTest() : PostAttachmentUploadTest({u"--media-config"_s, QString::fromLatin1(GetParam())}) {}
};

TEST_P(UnknownLimitServerTest, TheOwnCapRefusesAPictureKeptByItsPathUnread)
{
    EXPECT_EQ(awaitTask(socialUploadLimitBytes()), std::nullopt);
    const PostMediaEntry picked = onDisk(u"màn hình.png"_s, tessaly::testing::pngBytes({4, 4}, Qt::red));
    // Grown after the pick, by blocks never written: reading it would fill memory with zeros.
    QFile grown(picked.localPath());
    // One byte over the cap is the smallest size that must be refused when the server gives no
    // limit to compare with.
    ASSERT_TRUE(grown.resize(kSocialAttachmentCapBytes + 1));
    const qint64 before = tessaly::testing::restartPeakResident();
    ASSERT_GT(before, 0);
    EXPECT_EQ(failureOf({picked}, {}), u"Tệp quá lớn so với giới hạn của máy chủ"_s);
    EXPECT_LT(tessaly::testing::peakResidentBytes() - before, kSocialAttachmentCapBytes) << "the grown file was read";

    // Guards against an unknown limit being taken as zero, which would refuse everything.
    EXPECT_EQ(failureOf({onDisk(u"nhỏ.png"_s, tessaly::testing::pngBytes({4, 4}, Qt::blue))}, {}), QString())
        << "a picture under the cap still goes";
}

// Both values must lead to the same nullopt: a configuration that names no limit and a request for
// it that fails.
INSTANTIATE_TEST_SUITE_P(MediaConfig, UnknownLimitServerTest, ::testing::Values("none", "error"));

// Signed in through a relay the test cuts while the devserver holds the answer to the second upload.
class HeldUploadRelayTest : public AttachmentUploads<core::SocialRelayTest> {
protected:
    HeldUploadRelayTest() : AttachmentUploads<core::SocialRelayTest>({u"--hold-path"_s, u"/media/v3/upload"_s}) {}
};

TEST_F(HeldUploadRelayTest, TheConnectionLostDuringTheSecondUploadEndsItWithTheConnectionText)
{
    const QList<PostMediaEntry> media{onDisk(u"một.png"_s, tessaly::testing::pngBytes({3, 3}, Qt::green)),
                                      onDisk(u"hai.png"_s, tessaly::testing::pngBytes({3, 3}, Qt::blue))};
    QList<std::pair<int, int>> steps;
    std::optional<QString> failure;
    bool ended = false;
    // The coroutine reaches its captures through the closure object, so the lambda is a named
    // local that outlives the task. Calling a temporary lambda would leave those references
    // dangling after the first suspension.
    const auto run = [&]() -> QCoro::Task<void> {
        try {
            co_await uploadPostAttachments(media, {}, PostAttachmentIntake::isComposerVideo,
                                           [&](int k, int n) { steps.append({k, n}); });
        } catch (const SocialUploadError& error) {
            failure = error.text();
        }
        ended = true;
    };
    // A QCoro task starts running when it is called. Keeping it unawaited lets the test act on the
    // server and the relay while the upload is suspended.
    QCoro::Task<void> uploading = run();
    ASSERT_EQ(tessaly::testing::awaitHeldAnswers(server_.url()), 1);
    EXPECT_EQ(tessaly::testing::releaseHeldAnswers(server_.url()), 1);
    // The second step is appended when the second file begins, so two steps mean that the first
    // answer came through after its release.
    ASSERT_TRUE(tessaly::testing::runUntil([&] { return steps.size() == 2; })) << "the first upload went through";
    ASSERT_EQ(tessaly::testing::awaitHeldAnswers(server_.url()), 1) << "the second upload reached the server";
    EXPECT_FALSE(ended);
    // The cut comes while the request is with the server and its answer is held, so the upload
    // fails waiting for an answer, not while connecting.
    relay_->setCut(true);
    awaitTask(std::move(uploading));
    EXPECT_EQ(failure, u"Mất kết nối, hãy thử lại"_s);
    EXPECT_EQ(steps, (QList<std::pair<int, int>>{{1, 2}, {2, 2}}));
    // The second answer is still held. This call goes to the server's own address, not through the
    // relay, so the cut does not stop it.
    tessaly::testing::releaseHeldAnswers(server_.url());
}

} // namespace
} // namespace tessaly::features::social
