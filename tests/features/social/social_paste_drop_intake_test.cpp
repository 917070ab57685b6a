/*
 * Feeds dropped addresses and clipboard content to a SocialPasteDropIntake and checks the files
 * and refusals it signals. The fixture writes small files into a temporary folder and turns an
 * emission of filesReceived back into name, type and kind tuples that can be compared. The return
 * value is checked beside the signals because it answers a different question: whether the drop
 * was taken, which is also true when its one file was refused. The intake lives as long as its
 * test, so the pictures-only switch and the byte limit stay set from one step to the next.
 */
#include "features/social/utils/social_paste_drop_intake.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

class SocialPasteDropIntakeTest : public ::testing::Test {
protected:
    // The QFile closes when it goes out of scope, so the bytes are on disk before the caller uses
    // the address.
    QUrl fileWith(const QString& name, const QByteArray& bytes)
    {
        QFile file(QDir(folder_.path()).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QUrl::fromLocalFile(file.fileName());
    }
    // What one delivery handed on: name, mime type and kind of each file.
    static std::vector<std::tuple<QString, QString, SocialAttachmentKind>> delivered(const QSignalSpy& spy)
    {
        std::vector<std::tuple<QString, QString, SocialAttachmentKind>> files;
        // No emission gives an empty list, so a case that expects nothing compares with {}. Only
        // the last emission is unpacked; how many there were is checked apart.
        if (spy.isEmpty())
            return files;
        for (const QVariant& value : spy.last().at(0).toList()) {
            const auto file = value.value<SocialIncomingFile>();
            files.emplace_back(file.name(), file.mimeType(), file.kind());
        }
        return files;
    }

    QTemporaryDir folder_;
    SocialPasteDropIntake intake_;
};

TEST_F(SocialPasteDropIntakeTest, DroppedFilesKeepTheirNamesAndPicturesOnlyFilters)
{
    // Two of the five addresses are usable. The upper-case .PNG still counts as image/png, while
    // the empty file, the web address and the missing path drop out without spoiling the rest.
    const QList<QUrl> urls{fileWith(u"Ảnh chụp.PNG"_s, "png bytes"), fileWith(u"Báo cáo.pdf"_s, "%PDF"),
                           fileWith(u"empty.jpg"_s, QByteArray()), QUrl(u"https://site.example/a.png"_s),
                           QUrl::fromLocalFile(QDir(folder_.path()).filePath(u"missing.png"_s))};
    using Files = std::vector<std::tuple<QString, QString, SocialAttachmentKind>>;
    const std::pair<bool, Files> cases[] = {
        {false,
         {{u"Ảnh chụp.PNG"_s, u"image/png"_s, SocialAttachmentKind::image},
          {u"Báo cáo.pdf"_s, u"application/pdf"_s, SocialAttachmentKind::document}}},
        {true, {{u"Ảnh chụp.PNG"_s, u"image/png"_s, SocialAttachmentKind::image}}},
    };
    for (const auto& [imagesOnly, expected] : cases) {
        intake_.setImagesOnly(imagesOnly);
        // A new spy for each case, so the size of 1 counts this call alone.
        QSignalSpy received(&intake_, &SocialPasteDropIntake::filesReceived);
        EXPECT_TRUE(intake_.takeUrls(urls));
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(delivered(received), expected) << imagesOnly;
        const auto first = received.last().at(0).toList().front().value<SocialIncomingFile>();
        EXPECT_EQ(first.bytes(), QByteArray("png bytes"));
        EXPECT_EQ(first.size(), 9);
    }
    // Nothing the zone may take: nothing is delivered and the drop is left alone.
    QSignalSpy received(&intake_, &SocialPasteDropIntake::filesReceived);
    EXPECT_FALSE(intake_.takeUrls({QUrl(u"https://site.example/a.png"_s)}));
    EXPECT_TRUE(received.isEmpty());
}

TEST_F(SocialPasteDropIntakeTest, CopiedPictureArrivesAsPastedPng)
{
    // The time is passed in instead of read from a clock, which makes the generated name
    // predictable: pasted_1700000000456.png.
    constexpr qint64 now = 1700000000456;
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QMimeData picture;
    picture.setImageData(image);
    QMimeData text;
    text.setText(u"chỉ là chữ"_s);
    QMimeData copiedFile;
    copiedFile.setUrls({fileWith(u"clip.mp4"_s, "mp4")});
    struct Case {
        const char* what;
        const QMimeData* data;
        bool imagesOnly;
        std::vector<std::tuple<QString, QString, SocialAttachmentKind>> expected;
    };
    // An empty expected list also means that takeMimeData must return false, as for plain text or
    // a film offered while only pictures are wanted.
    const Case cases[] = {
        {"picture", &picture, true, {{u"pasted_1700000000456.png"_s, u"image/png"_s, SocialAttachmentKind::image}}},
        {"text", &text, false, {}},
        {"file", &copiedFile, false, {{u"clip.mp4"_s, u"video/mp4"_s, SocialAttachmentKind::video}}},
        {"file, pictures only", &copiedFile, true, {}},
    };
    for (const Case& c : cases) {
        intake_.setImagesOnly(c.imagesOnly);
        QSignalSpy received(&intake_, &SocialPasteDropIntake::filesReceived);
        EXPECT_EQ(intake_.takeMimeData(c.data, now), !c.expected.empty()) << c.what;
        EXPECT_EQ(delivered(received), c.expected) << c.what;
    }
    // The pictures-only switch is still on from the last case, which a picture passes. Decoding
    // the bytes back to 3 by 2 shows that they are a real PNG of the copied image.
    QSignalSpy received(&intake_, &SocialPasteDropIntake::filesReceived);
    intake_.takeMimeData(&picture, now);
    const auto file = received.last().at(0).toList().front().value<SocialIncomingFile>();
    EXPECT_EQ(QImage::fromData(file.bytes(), "PNG").size(), QSize(3, 2));
}

TEST_F(SocialPasteDropIntakeTest, AFileOverTheLimitIsRefusedByItsSizeAndTheOthersArrive)
{
    QFile sparse(QDir(folder_.path()).filePath(u"Bản ghi cuộc họp.png"_s));
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    // Blocks never written: reading the file would fill memory with zeros.
    ASSERT_TRUE(sparse.resize(4LL * 1024 * 1024 * 1024));
    sparse.close();
    const QList<QUrl> urls{QUrl::fromLocalFile(sparse.fileName()), fileWith(u"nhỏ.png"_s, "png")};
    // The limit lies between the 3 bytes of the small file and the 4 GiB of the sparse one.
    intake_.setLimitBytes(1024);
    QSignalSpy received(&intake_, &SocialPasteDropIntake::filesReceived);
    QSignalSpy refused(&intake_, &SocialPasteDropIntake::fileRefused);
    QMimeData copied;
    copied.setUrls(urls);
    EXPECT_TRUE(intake_.takeMimeData(&copied, 0));
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.front().at(0).toString(), u"Bản ghi cuộc họp.png: Tệp quá lớn so với giới hạn của máy chủ"_s);
    EXPECT_EQ(delivered(received), (std::vector<std::tuple<QString, QString, SocialAttachmentKind>>{
                                       {u"nhỏ.png"_s, u"image/png"_s, SocialAttachmentKind::image}}));
    // Refused alone, the drop is still taken: the surface has said why.
    EXPECT_TRUE(intake_.takeUrls({urls.front()}));
    // Both spies have run since before the first call, so the counts add up: a second refusal, and
    // still the one delivery.
    EXPECT_EQ(refused.size(), 2);
    EXPECT_EQ(received.size(), 1);

    // A copied picture larger than the limit.
    QImage image(64, 64, QImage::Format_ARGB32);
    // Varied pixels keep the PNG above 1024 bytes; a plain 64 by 64 picture would compress to less
    // and pass the limit.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgba(x * 4, y * 4, (x * y) % 256, 255));
    QMimeData picture;
    picture.setImageData(image);
    EXPECT_TRUE(intake_.takeMimeData(&picture, 1700000000456));
    ASSERT_EQ(refused.size(), 3);
    EXPECT_EQ(refused.back().at(0).toString(), u"pasted_1700000000456.png: Tệp quá lớn so với giới hạn của máy chủ"_s);
}

} // namespace
} // namespace tessaly::features::social
