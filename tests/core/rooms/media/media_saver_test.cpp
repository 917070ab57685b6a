/*
 * Checks MediaSaver and the download cap without a homeserver: how files are named, what the
 * notices say and offer, which error kinds come back and how the share folder is kept. The fixture
 * gives each MediaSaverTest fresh folders and a recording host; a test hands bytes or an address
 * to the saver, then compares the result, the recorded notices and the files on disk. The cap is
 * tested on its own, as a plain mapping from the server's configuration to a number of bytes.
 */
#include "core/rooms/media/media_saver.h"

#include "core/rooms/media/media_direct_download.h"
#include "tests/core/rooms/media/media_saver_fixture.h"
#include "tests/support/await_task.h"

#include <QDateTime>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <unistd.h>

namespace tessaly::core {
namespace {

using namespace std::chrono_literals;
using testing::awaitTask;
using testing::MediaFoldersScope;
using testing::RecordingSnackBarHost;

// The label shown to the user and returned as location; the real folder appears only in path.
const QString kDownloads = QStringLiteral("Thư mục Tải xuống");

// True only when the owner has all three rights and nobody else has any: 0700 passes, 0705 fails
// the first test and 0600 the second. Qt reports the current user's rights in bits of their own,
// so the value is masked instead of compared as a whole. A folder that doesn't exist has no owner
// bits and fails as well.
bool isPrivate(const QString& folder)
{
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther
                                            | QFileDevice::ExeOther;
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QFileDevice::Permissions actual = QFileInfo(folder).permissions();
    return (actual & others) == 0 && (actual & owner) == owner;
}

class MediaSaverTest : public ::testing::Test {
protected:
    MediaFoldersScope folders;
    RecordingSnackBarHost host;

    // Hands the bytes over directly, so the event and room ids only fill their parameters. An
    // empty array is not the same as nullopt: it says that bytes were supplied and that there are
    // none.
    static MediaDownloadResult share(const QString& name, const std::optional<QByteArray>& bytes,
                                     const std::optional<QString>& mimeType = std::nullopt)
    {
        const QString event = QStringLiteral("$e");
        const QString room = QStringLiteral("!r:hs");
        return awaitTask(MediaSaver::prepareDecryptedFileForShare(event, name, room, bytes, mimeType));
    }
};

TEST_F(MediaSaverTest, SavingTheSameNameTwiceKeepsBothFiles)
{
    const QByteArray first("first image");
    const QByteArray second("second image");
    const MediaDownloadResult one = MediaSaver::saveBytes(first, QStringLiteral("a.jpg"), &host);
    const MediaDownloadResult two = MediaSaver::saveBytes(second, QStringLiteral("a.jpg"), &host);

    ASSERT_TRUE(one.isSuccess);
    ASSERT_TRUE(two.isSuccess);
    EXPECT_EQ(one.path, folders.downloads() + QStringLiteral("/a.jpg"));
    // The number goes before the extension, so the file type stays recognisable.
    EXPECT_EQ(two.path, folders.downloads() + QStringLiteral("/a_1.jpg"));
    // The name reported, and shown in the notice, is the one actually used on disk, not the one
    // asked for.
    EXPECT_EQ(two.filename, QStringLiteral("a_1.jpg"));
    EXPECT_EQ(two.location, kDownloads);
    EXPECT_EQ(two.mimeType, QStringLiteral("image/jpeg"));
    EXPECT_EQ(two.existingBytes, second);
    EXPECT_EQ(MediaFoldersScope::read(*one.path), first);
    EXPECT_EQ(MediaFoldersScope::read(*two.path), second);

    EXPECT_EQ(host.texts(), (QStringList{QStringLiteral("Đã lưu a.jpg vào ") + kDownloads,
                                         QStringLiteral("Đã lưu a_1.jpg vào ") + kDownloads}));
    // One hide for each of the two saves, so a new notice takes the place of the old one instead
    // of queueing behind it.
    EXPECT_EQ(host.hides, 2);
    const SnackBarContent& saved = host.shown.back();
    EXPECT_EQ(saved.background, MediaSaver::kSavedBackground);
    EXPECT_EQ(saved.duration, std::optional<std::chrono::milliseconds>(5s));
    ASSERT_TRUE(saved.action);
    EXPECT_EQ(saved.action->label, QStringLiteral("Mở"));
    EXPECT_EQ(saved.action->textColor, 0xFFFFFFFFu);
}

TEST_F(MediaSaverTest, AProgramIsSavedUnderItsRealNameAndItsNoticeOffersOnlyItsFolder)
{
    struct Case {
        QString sent;
        QString saved;
        QString action;
    };
    // U+202E makes the text after it display right to left, so "fdp.desktop" would appear as
    // "potksed.pdf" and a launcher would pass for a document. Dropping the character brings the
    // real ending back into view. U+200B is a zero-width space: it is dropped as well, but what
    // remains is an ordinary PDF, which may be opened from the notice.
    const Case cases[] = {
        {QStringLiteral("invoice") + QChar(0x202E) + QStringLiteral("fdp.desktop"), QStringLiteral("invoicefdp.desktop"),
         QStringLiteral("Mở thư mục")},
        {QStringLiteral("setup.exe"), QStringLiteral("setup.exe"), QStringLiteral("Mở thư mục")},
        {QStringLiteral("notes") + QChar(0x200B) + QStringLiteral(".pdf"), QStringLiteral("notes.pdf"),
         QStringLiteral("Mở")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.toStdString());
        const MediaDownloadResult result = MediaSaver::saveBytes(QByteArray("bytes"), c.sent, &host);
        ASSERT_TRUE(result.isSuccess);
        EXPECT_EQ(result.filename, c.saved);
        EXPECT_EQ(host.texts().last(), QStringLiteral("Đã lưu ") + c.saved + QStringLiteral(" vào ") + kDownloads);
        // Has to be an ASSERT, since the next line dereferences the action.
        ASSERT_TRUE(host.shown.back().action);
        EXPECT_EQ(host.shown.back().action->label, c.action);
    }
}

TEST_F(MediaSaverTest, AnImageWithoutExtensionIsSavedAsJpeg)
{
    // The bytes aren't a real JPEG and no MIME type is given, so the extension is a default and
    // not something found in the content. The null host shows that saving needs no notice.
    const MediaDownloadResult result = MediaSaver::saveBytes(QByteArray("jpeg bytes"), QStringLiteral("photo"), nullptr);
    ASSERT_TRUE(result.isSuccess);
    EXPECT_EQ(result.filename, QStringLiteral("photo.jpg"));
    EXPECT_EQ(folders.downloadedFiles(), QStringList{QStringLiteral("photo.jpg")});
}

TEST_F(MediaSaverTest, OpeningAFileThatIsGoneSaysItCouldNotOpen)
{
    const MediaDownloadResult result = MediaSaver::saveBytes(QByteArray("x"), QStringLiteral("b.png"), &host);
    ASSERT_TRUE(result.isSuccess);
    // The notice was made while the file still existed; removing it now is what makes the later
    // attempt to open it fail.
    ASSERT_TRUE(QFile::remove(*result.path));
    host.shown.back().action->onPressed();
    EXPECT_EQ(host.texts().last(),
              QStringLiteral("Không mở được tệp. Tệp vẫn đã lưu trong Thư mục Tải xuống."));
}

TEST_F(MediaSaverTest, AFailedWriteIsReportedAndLeavesNoFile)
{
    // Something that is not a folder where the Downloads folder should be.
    QFile blocker(folders.downloads());
    // Opening for writing creates an empty file under the folder's name, so the folder can't be
    // made. Unlike permission bits, this also stops root.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const MediaDownloadResult result = MediaSaver::saveBytes(QByteArray("x"), QStringLiteral("c.jpg"), &host);
    EXPECT_FALSE(result.isSuccess);
    EXPECT_FALSE(result.hasFile());
    // A failed result has no location, yet it keeps the cleaned name and the MIME type.
    EXPECT_TRUE(result.location.isEmpty());
    EXPECT_EQ(result.filename, QStringLiteral("c.jpg"));
    EXPECT_EQ(result.mimeType, QStringLiteral("image/jpeg"));
    // The same kind as for a folder without write access; only the message tells the two apart.
    EXPECT_EQ(result.errorKind, MediaDownloadErrorKind::storagePermission);
    const QString message = QStringLiteral(
        "Không thể lưu tệp \"c.jpg\" vào thiết bị. Vui lòng kiểm tra dung lượng trống rồi thử lại.");
    EXPECT_EQ(result.errorMessage, message);
    // The error is the only notice, as saveBytes() announces no progress beforehand.
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, message);
    EXPECT_EQ(host.shown[0].background, SnackBarHost::kErrorBackground);
}

TEST_F(MediaSaverTest, AFolderWithoutWriteAccessAsksForThePermission)
{
    // Root isn't held back by permission bits, so the write would succeed and the test would prove
    // nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere";
    ASSERT_TRUE(QDir().mkpath(folders.downloads()));
    // The owner can still list and enter the folder, so only creating a file in it fails.
    ASSERT_TRUE(QFile::setPermissions(folders.downloads(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const MediaDownloadResult result = MediaSaver::saveBytes(QByteArray("x"), QStringLiteral("d.jpg"), &host);
    // Write access is given back before the checks, so clearing away the test's folder isn't
    // hindered by them.
    QFile::setPermissions(folders.downloads(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(result.errorKind, MediaDownloadErrorKind::storagePermission);
    EXPECT_EQ(result.errorMessage,
              QStringLiteral("Chưa có quyền lưu tệp \"d.jpg\". Hãy cấp quyền Bộ nhớ cho ứng dụng trong Cài đặt rồi thử lại."));
}

TEST_F(MediaSaverTest, WithoutTheRoomServiceNothingIsFetchedAndTheNameIsCleanFirst)
{
    // The host is found from the screen's context.
    QObject screen(&host);
    // Only the part after the last backslash counts, which leaves "re<po>rt?". Each of <, > and ?
    // turns into an underscore, giving "re_po_rt_", and the PDF type passed below adds the
    // extension: "re_po_rt_.pdf".
    const QString name = QStringLiteral("C:\\Users\\kilo\\..\\re<po>rt?");
    // A loopback address, so even an attempt to fetch it would not leave the machine.
    const QString url = QStringLiteral("https://127.0.0.1:1/never-asked.pdf");
    const QString event = QStringLiteral("$e");
    const QString room = QStringLiteral("!r:hs");
    const std::optional<QString> pdf = QStringLiteral("application/pdf");
    const MediaDownloadResult result = awaitTask(MediaSaver::downloadAndSave(event, name, url, room, &screen, nullptr, pdf));

    // Guards the two indexed reads that follow.
    ASSERT_GE(host.shown.size(), 2u);
    // The first notice already carries the cleaned name, so the raw one is never shown, not even
    // while loading.
    EXPECT_EQ(host.shown[0].text, QStringLiteral("Đang tải re_po_rt_.pdf..."));
    EXPECT_TRUE(host.shown[0].showsProgress);
    EXPECT_TRUE(host.shown[0].singleLine);
    const QString notFound = QStringLiteral("Không tìm thấy nội dung tệp tin \"re_po_rt_.pdf\" trên máy chủ.");
    EXPECT_EQ(host.shown[1].text, notFound);
    EXPECT_EQ(host.shown[1].background, SnackBarHost::kErrorBackground);
    // One hide for the progress notice and one for the error that replaces it.
    EXPECT_EQ(host.hides, 2);
    EXPECT_FALSE(result.isSuccess);
    EXPECT_EQ(result.errorKind, MediaDownloadErrorKind::notFound);
    EXPECT_EQ(result.errorMessage, notFound);
    EXPECT_EQ(result.filename, QStringLiteral("re_po_rt_.pdf"));
    EXPECT_EQ(result.mimeType, QStringLiteral("application/pdf"));
    EXPECT_TRUE(folders.downloadedFiles().isEmpty());
}

TEST(MediaDirectDownloadTest, TheCapIsTheServersUploadLimitElseAHundredMebibytes)
{
    const qint64 fallback = 100LL * 1024 * 1024;
    // The server's figure wins in both directions: 52428800 is below the fallback of 104857600 and
    // 209715200 is above it, so the fallback is not a ceiling. No configuration, no entry, a zero
    // and a number sent as a string all give the fallback.
    const std::pair<std::optional<nlohmann::ordered_json>, qint64> cases[] = {
        {nlohmann::ordered_json{{"m.upload.size", 52428800}}, 52428800},
        {nlohmann::ordered_json{{"m.upload.size", 209715200}}, 209715200},
        {std::nullopt, fallback},
        {nlohmann::ordered_json::object(), fallback},
        {nlohmann::ordered_json{{"m.upload.size", 0}}, fallback},
        {nlohmann::ordered_json{{"m.upload.size", "52428800"}}, fallback},
    };
    for (const auto& [config, cap] : cases)
        EXPECT_EQ(media_direct_download::limitFrom(config), cap) << (config ? config->dump() : "none");
}

TEST_F(MediaSaverTest, ShareCopiesGoToAPrivateFolder)
{
    const QByteArray bytes("ogg data");
    const QString ogg = QStringLiteral("audio/ogg");
    const MediaDownloadResult first = share(QStringLiteral("voice"), bytes, ogg);
    const MediaDownloadResult second = share(QStringLiteral("voice"), bytes, ogg);

    ASSERT_TRUE(first.isSuccess);
    EXPECT_EQ(first.path, folders.shareFolder() + QStringLiteral("/voice.ogg"));
    EXPECT_EQ(second.path, folders.shareFolder() + QStringLiteral("/voice_1.ogg"));
    // Unlike a saved download, a share copy keeps its plain name here, although the path has the
    // number that keeps the two files apart.
    EXPECT_EQ(second.filename, QStringLiteral("voice.ogg"));
    EXPECT_EQ(first.location, QStringLiteral("Thư mục tạm chia sẻ"));
    EXPECT_EQ(first.mimeType, QStringLiteral("audio/ogg"));
    EXPECT_EQ(MediaFoldersScope::read(*first.path), bytes);
    EXPECT_TRUE(isPrivate(folders.shareFolder()));
}

TEST_F(MediaSaverTest, AShareFolderOpenToOthersIsClosedAndOldCopiesAreRemoved)
{
    // Made before the share call, so the saver meets an existing folder that others may read and
    // enter (0705) instead of creating its own.
    ASSERT_TRUE(QDir().mkpath(folders.shareFolder()));
    ASSERT_TRUE(QFile::setPermissions(folders.shareFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                 | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                                 | QFileDevice::ExeOther));
    // The lambda returns void, as ASSERT_TRUE requires; a failure ends the lambda and not the
    // test.
    const auto copy = [&](const QString& name, const QDateTime& modified) {
        QFile file(folders.shareFolder() + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("plain");
        // The text has to be on disk before the time is set, or the later write would move the
        // modification time back to now and make the old copy look new.
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    };
    // Two hours old goes and one minute old stays, so the age limit lies somewhere between the
    // two.
    copy(QStringLiteral("old.jpg"), QDateTime::currentDateTime().addSecs(-2 * 3600));
    copy(QStringLiteral("recent.jpg"), QDateTime::currentDateTime().addSecs(-60));

    const MediaDownloadResult result = share(QStringLiteral("new.jpg"), QByteArray("jpeg"));
    ASSERT_TRUE(result.isSuccess);
    EXPECT_TRUE(isPrivate(folders.shareFolder()));
    QStringList left = QDir(folders.shareFolder()).entryList(QDir::Files);
    // Sorted so that the comparison doesn't depend on the order of the listing.
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("new.jpg"), QStringLiteral("recent.jpg")}));
}

TEST_F(MediaSaverTest, AShareFolderThatIsALinkIsNotUsed)
{
    QTemporaryDir elsewhere;
    // The fixture creates the temporary folder but not the share folder in it, so the name is free
    // for a link. Its target exists and can be written to, so a copy would turn up there if the
    // link were followed.
    ASSERT_TRUE(QFile::link(elsewhere.path(), folders.shareFolder()));
    const MediaDownloadResult result = share(QStringLiteral("secret.pdf"), QByteArray("plain text of a decrypted file"));
    EXPECT_FALSE(result.isSuccess);
    EXPECT_EQ(result.errorKind, MediaDownloadErrorKind::storagePermission);
    EXPECT_TRUE(QDir(elsewhere.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(MediaSaverTest, SharingWithoutBytesIsADecryptionFailure)
{
    const MediaDownloadResult result = share(QStringLiteral("a.jpg"), QByteArray());
    EXPECT_FALSE(result.isSuccess);
    EXPECT_EQ(result.errorKind, MediaDownloadErrorKind::decryptionFailed);
    EXPECT_EQ(result.errorMessage,
              QStringLiteral("Không thể giải mã tệp tin \"a.jpg\" do thiết bị chưa có khoá bảo mật."));
    // The bytes are checked before the folder is made, so a refused share leaves nothing on disk.
    EXPECT_FALSE(QFileInfo::exists(folders.shareFolder()));
}

} // namespace
} // namespace tessaly::core
