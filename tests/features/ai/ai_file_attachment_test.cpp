// Files picked for the assistant, from the fixtures beside this file.
#include "features/ai/models/ai_file_attachment.h"
#include "features/ai/models/ai_picked_image.h"

#include "tests/support/png_bytes.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::features::ai {
namespace {

using namespace Qt::StringLiterals;

// A file that cannot be opened gives an empty array and no failure of its own, so tests that rely
// on the content check first that it is not empty.
QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(AI_FIXTURE_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray speechClip()
{
    // The path of the audio sample comes from the build, like the fixture directory above.
    QFile file(QStringLiteral(SPEECH_FIXTURE));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The extracted text, or nothing when the file was refused. Any result of a kind other than text
// is reported as a failure here.
std::optional<QString> textOf(const QByteArray& bytes, const QString& name)
{
    const std::optional<AiAttachment> attachment = AiFileAttachment::process(bytes, name);
    if (!attachment)
        return std::nullopt;
    EXPECT_EQ(attachment->kind, AiAttachmentKind::text);
    return attachment->text;
}

TEST(AiFileAttachment, OfficeDocumentsGiveTheirText)
{
    struct Case {
        const char* file;
        std::optional<QString> text;
    };
    // Paragraphs end in a line break. In workbooks cells are separated by tabs, rows by line
    // breaks, and a blank line follows each sheet: budget.xlsx gives three rows, the blank line,
    // then its second sheet with one row. An empty cell between two others keeps its tab, as in
    // the first row of order.xlsx.
    const Case cases[] = {
        {"report.docx", u"Báo cáo quý 3\nDoanh thu:\t120 triệu\nChi phí: 80 triệu\nHạng mục\nGhi chú\n"_s},
        {"nested.docx", u"ngoài\na<btrong\ntrong\n\n"_s},
        {"budget.xlsx", u"Hạng mục\tSố tiền\nNhà\t1500\nĐiện\t2.5\n\nĐã duyệt\n\n"_s},
        // sheet1, sheet10, sheet2; an index beyond the strings is empty; a blank row is left out.
        {"order.xlsx", u"một\t\t42\n\nhai\t1\n\nnội tuyến\n\n"_s},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = fixture(QString::fromLatin1(c.file));
        ASSERT_FALSE(bytes.isEmpty()) << c.file;
        EXPECT_EQ(textOf(bytes, QString::fromLatin1(c.file)), c.text) << c.file;
    }
}

TEST(AiFileAttachment, UnreadableOrUnboundedFilesGiveNone)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* fileName;
    };
    // The extension picks the reader and the content must then fit it: a workbook named .docx
    // gives nothing, and neither does a good .docx named .doc. Text files need a known extension
    // and something other than white space.
    const Case cases[] = {
        {"inflates to 100 MiB", fixture(u"bomb.docx"_s), "bomb.docx"},
        {"declares an entity", fixture(u"entity.docx"_s), "entity.docx"},
        {"a workbook read as a document", fixture(u"order.xlsx"_s), "order.docx"},
        {"a document read as a workbook", fixture(u"report.docx"_s), "report.xlsx"},
        {"not a zip", "PK but not really", "fake.docx"},
        {"old Word", fixture(u"report.docx"_s), "report.doc"},
        {"old Excel", fixture(u"budget.xlsx"_s), "budget.xls"},
        {"no extension", "văn bản", "README"},
        {"ends in a dot", "văn bản", "notes."},
        {"empty text", "", "empty.txt"},
        {"only white space", " \n\t ", "blank.md"},
        {"unknown kind", "abc", "archive.rar"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AiFileAttachment::process(c.bytes, QString::fromUtf8(c.fileName)), std::nullopt) << c.name;
}

TEST(AiFileAttachment, PicturesPdfAndAudioKeepTheirBytes)
{
    const QByteArray pdf = fixture(u"note.pdf"_s);
    const QByteArray clip = speechClip();
    // A PNG that is passed under a .JPG name below, to show that the kind comes from the extension
    // and not from the bytes.
    const QByteArray png = testing::pngBytes(QSize(4, 4), Qt::red);
    ASSERT_FALSE(pdf.isEmpty());
    ASSERT_FALSE(clip.isEmpty());
    // The extension is matched without regard to case, while the name is kept as it was given.
    EXPECT_EQ(AiFileAttachment::process(pdf, u"Hợp đồng.PDF"_s),
              (AiAttachment{AiAttachmentKind::pdf, u"Hợp đồng.PDF"_s,
                            u"data:application/pdf;base64,"_s + QString::fromLatin1(pdf.toBase64())}));
    EXPECT_EQ(AiFileAttachment::process(clip, u"ghi âm.mp3"_s),
              (AiAttachment{AiAttachmentKind::audio, u"ghi âm.mp3"_s,
                            u"data:audio/mpeg;base64,"_s + QString::fromLatin1(clip.toBase64())}));
    // A picture is stored as bare base64, whereas PDF and audio get a complete data URL. Code that
    // reads the data must tell them apart by kind.
    EXPECT_EQ(AiFileAttachment::process(png, u"Ảnh.JPG"_s),
              (AiAttachment{AiAttachmentKind::image, u"Ảnh.JPG"_s, QString::fromLatin1(png.toBase64())}));
    EXPECT_EQ(toString(AiAttachmentKind::audio), u"AiAttachmentKind.audio"_s);

    // Case is ignored, as "M4A" shows, and an unknown extension such as "xyz" is treated as mp3.
    const std::pair<const char*, const char*> mimes[] = {
        {"mp3", "audio/mpeg"},  {"M4A", "audio/mp4"},   {"aac", "audio/mp4"},
        {"wav", "audio/wav"},   {"ogg", "audio/ogg"},   {"opus", "audio/ogg"},
        {"flac", "audio/flac"}, {"weba", "audio/webm"}, {"xyz", "audio/mpeg"},
    };
    for (const auto& [ext, mime] : mimes)
        EXPECT_EQ(AiFileAttachment::audioMimeOf(QString::fromLatin1(ext)), QString::fromLatin1(mime)) << ext;
}

TEST(AiFileAttachment, PlainTextIsReadWithReplacementsAndCutAt60000)
{
    // Each invalid byte becomes one replacement character, and valid UTF-8 after it is still read.
    // The literal is split because "cd" would otherwise be taken as further digits of the hex
    // escape.
    EXPECT_EQ(textOf("ab\xff\xfe"
                     "cd \xe1\xba\xa1",
                     u"log.LOG"_s),
              u"ab\uFFFD\uFFFDcd ạ"_s);
    // Text of exactly the maximum length is left alone. With two characters more, both are dropped
    // and the notice is added, so the result ends up longer than the maximum.
    const QString full(AiFileAttachment::kMaxTextLength, u'x');
    EXPECT_EQ(textOf(full.toUtf8(), u"a.csv"_s), full);
    EXPECT_EQ(textOf((full + u"yz"_s).toUtf8(), u"a.csv"_s), full + u"\n…(đã cắt bớt)"_s);
    EXPECT_EQ(textOf("  giữ nguyên  \n", u"a.yml"_s), u"  giữ nguyên  \n"_s) << "the text is not trimmed";
}

TEST(AiFileAttachment, TheSizeLimitHoldsForBytesAndForFilesOnDisk)
{
    // The limit is inclusive: exactly this many bytes pass, one more is refused, for pictures as
    // well as text.
    const QByteArray atLimit(AiFileAttachment::kMaxFileBytes, 'a');
    EXPECT_NE(AiFileAttachment::process(atLimit, u"a.txt"_s), std::nullopt);
    EXPECT_EQ(AiFileAttachment::process(atLimit + 'a', u"a.txt"_s), std::nullopt);
    EXPECT_EQ(AiFileAttachment::process(atLimit + 'a', u"a.png"_s), std::nullopt);

    QTemporaryDir dir;
    // Gives the file its size without writing any content, so large files are made quickly. The
    // file closes when the lambda returns, before it is read.
    const auto sparse = [&](const QString& name, qint64 size) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
        return file.fileName();
    };
    EXPECT_EQ(AiFileAttachment::processFile(sparse(u"big.pdf"_s, AiFileAttachment::kMaxFileBytes + 1), u"big.pdf"_s),
              std::nullopt);
    const std::optional<AiAttachment> fits =
        AiFileAttachment::processFile(sparse(u"fits.pdf"_s, AiFileAttachment::kMaxFileBytes), u"fits.pdf"_s);
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->kind, AiAttachmentKind::pdf);
    // A file that does not exist gives no attachment, the same answer as one that is too large.
    EXPECT_EQ(AiFileAttachment::processFile(dir.filePath(u"missing.pdf"_s), u"missing.pdf"_s), std::nullopt);
}

TEST(AiFileAttachment, PickerExtensionsAndTextContext)
{
    // The order is part of the check. Being offered by the picker does not mean that a file can be
    // read: doc and xls are listed, yet processing them gives none.
    EXPECT_EQ(AiFileAttachment::pickerExtensions(),
              (QStringList{"pdf",  "doc",  "docx", "xls", "xlsx", "mp3",  "m4a", "wav", "ogg",  "aac", "flac",
                           "opus", "weba", "txt",  "csv", "md",   "json", "log", "xml", "yaml", "yml"}));
    // Only the part after the last dot counts, in lower case.
    EXPECT_EQ(AiFileAttachment::extOf(u"a.tar.GZ"_s), u"gz"_s);
    // Only text with content goes into the context: the PDF and the blank c.md are left out, a.txt
    // is trimmed to one line, and a blank line separates the two entries that remain.
    const QList<AiAttachment> attachments{
        {AiAttachmentKind::text, u"a.txt"_s, std::nullopt, u"\n  một  \n"_s},
        {AiAttachmentKind::pdf, u"b.pdf"_s, u"data:application/pdf;base64,AA=="_s},
        {AiAttachmentKind::text, u"c.md"_s, std::nullopt, u"   "_s},
        {AiAttachmentKind::text, u"d.csv"_s, std::nullopt, u"x,y"_s},
    };
    EXPECT_EQ(AiFileAttachment::buildTextContext(attachments),
              u"--- Nội dung tệp \"a.txt\" ---\nmột\n\n--- Nội dung tệp \"d.csv\" ---\nx,y"_s);
    EXPECT_EQ(AiFileAttachment::buildTextContext({attachments[1]}), QString());
}

TEST(PickedImage, FitsWithin1920PixelsAsJpeg)
{
    struct Case {
        QSize size;
        QSize expected;
    };
    // The longer side is brought down to 1920 and the shape kept: 4000x1000 is scaled by 0.48 to
    // 1920x480, and 900x2400 by 0.8 to 720x1920. A picture that already fits is not enlarged.
    const Case cases[] = {
        {{4000, 1000}, {1920, 480}},
        {{900, 2400}, {720, 1920}},
        {{120, 80}, {120, 80}},
    };
    for (const Case& c : cases) {
        // The colour is half transparent, which JPEG cannot store, so the conversion also has to
        // cope with an alpha channel.
        const std::optional<QByteArray> jpeg = pickedImageJpeg(testing::pngBytes(c.size, QColor(20, 120, 200, 128)));
        ASSERT_TRUE(jpeg);
        // JPEG data starts with these three bytes, which shows that the PNG was really converted.
        EXPECT_TRUE(jpeg->startsWith("\xFF\xD8\xFF"));
        const QImage decoded = QImage::fromData(*jpeg, "JPEG");
        EXPECT_EQ(decoded.size(), c.expected);
    }
    EXPECT_EQ(pickedImageJpeg("not a picture"), std::nullopt);
}

} // namespace
} // namespace tessaly::features::ai
