/*
 * Tests the helpers that judge a social attachment from its name, type, size or link, using tables
 * of input and expected result. Most tables pair an ordinary input with ones where two hints
 * disagree or one is missing, which pins down the hint that wins and the fallback. The last test
 * covers links and sorts them into homeserver media, web pages and refused ones.
 */
#include "features/social/utils/social_file_link.h"
#include "features/social/utils/social_file_utils.h"

#include <gtest/gtest.h>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;
using FileKind = SocialAttachmentKind;

TEST(SocialFileUtilsTest, ExtractsLowerCaseExtensions)
{
    // The first row shows the steps: the query and the fragment are dropped, the part behind the
    // last dot is taken and lowered, giving pdf. A name that ends in a dot has no extension.
    // QString() equals any empty string here, so null and empty are not told apart.
    const std::pair<std::optional<QString>, QString> cases[] = {
        {u"Report.Final.PDF?download=1#page=2"_s, u"pdf"_s},
        {u"https://hs/_matrix/media/v3/download/hs/abc/slides.PPTX"_s, u"pptx"_s},
        {u"  notes.md  "_s, u"md"_s},
        {u"ends.with.dot."_s, QString()},
        {u"no_dot"_s, QString()},
        {u"archive.tar.GZ"_s, u"gz"_s},
        {u"   "_s, QString()},
        {std::nullopt, QString()},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(SocialFileUtils::extractExtension(input), expected) << input.value_or(u"<none>"_s).toStdString();
}

TEST(SocialFileUtilsTest, ClassifiesByMimeTypeThenExtension)
{
    struct Case {
        QString name;
        std::optional<QString> mimeType;
        FileKind expected;
    };
    // A given type beats the extension: clip.mkv is a video by itself but an image with m.image,
    // and photo.jpg becomes a document with m.file. Blanks and capitals in the type do not matter,
    // and a bare "video" is enough. Whatever matches nothing is a document.
    const Case cases[] = {
        {u"photo.HEIC"_s, std::nullopt, FileKind::image},
        {u"clip.mkv"_s, std::nullopt, FileKind::video},
        {u"clip.mkv"_s, u"m.image"_s, FileKind::image},
        {u"anything.txt"_s, u" Image/PNG "_s, FileKind::image},
        {u"movie.png"_s, u"video/webm"_s, FileKind::video},
        {u"photo.jpg"_s, u"m.file"_s, FileKind::document},
        {u"song"_s, u"video"_s, FileKind::video},
        {QString(), u"application/pdf"_s, FileKind::document},
        {u"archive.zip"_s, std::nullopt, FileKind::document},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SocialFileUtils::classifyFile(c.name, c.mimeType), c.expected) << c.name.toStdString();
}

TEST(SocialFileUtilsTest, ResolvesMimeTypesByExtensionElseByKind)
{
    struct Case {
        FileKind kind;
        QString name;
        QString expected;
    };
    // The first three rows are fallbacks by kind: scan.bmp gets image/png and film.avi gets
    // video/mp4, although both have an extension. The others are found by extension, in any case
    // of letters.
    const Case cases[] = {
        {FileKind::image, u"scan.bmp"_s, u"image/png"_s},
        {FileKind::video, u"film.avi"_s, u"video/mp4"_s},
        {FileKind::document, u"README"_s, u"application/octet-stream"_s},
        {FileKind::video, u"a.MOV"_s, u"video/quicktime"_s},
        {FileKind::document, u"plan.xlsx"_s, u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"_s},
        {FileKind::document, u"pack.7z"_s, u"application/x-7z-compressed"_s},
        {FileKind::image, u"shot.jpeg"_s, u"image/jpeg"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SocialFileUtils::resolveMimeType(c.kind, c.name), c.expected) << c.name.toStdString();
}

TEST(SocialFileUtilsTest, FormatsSizes)
{
    // Missing, zero and negative sizes give no text. Values below ten of a unit keep one decimal,
    // as 1536 / 1024 = 1.5, while 10240 gives a plain 10. The unit is chosen before rounding, so
    // 1048575 bytes, just under 1024 KB, still read 1024 KB and not 1.0 MB.
    const std::pair<std::optional<qint64>, QString> cases[] = {
        {std::nullopt, QString()},  {0, QString()},           {-5, QString()},
        {1023, u"1023 B"_s},        {1024, u"1.0 KB"_s},       {1536, u"1.5 KB"_s},
        {10240, u"10 KB"_s},        {1048575, u"1024 KB"_s},   {1048576, u"1.0 MB"_s},
        {1258291, u"1.2 MB"_s},     {5 * 1048576 / 2, u"2.5 MB"_s},
    };
    // A missing size is printed as -1 in the failure message.
    for (const auto& [size, expected] : cases)
        EXPECT_EQ(SocialFileUtils::formatBytes(size), expected) << size.value_or(-1);
}

TEST(SocialFileUtilsTest, PicksBadgesByExtensionThenMimeType)
{
    struct Case {
        QString name;
        std::optional<QString> mimeType;
        quint32 color;
        QString label;
    };
    // The extension wins over the type, so a .pdf sent as text/plain keeps the PDF badge. Without
    // an extension the type decides, and application/msword is labelled DOCX. Unknown extensions
    // show their first five letters, abcdefgh as ABCDE, and with nothing to go by the label is the
    // general word for a file.
    const Case cases[] = {
        {u"data.tar.gz"_s, std::nullopt, 0xFFD97706, u"GZ"_s},
        {u"budget"_s, u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"_s, 0xFF16A34A, u"XLSX"_s},
        {QString(), std::nullopt, 0xFF0EA5E9, u"TỆP"_s},
        {u"file.abcdefgh"_s, std::nullopt, 0xFF0EA5E9, u"ABCDE"_s},
        {u"Báo cáo.pdf"_s, u"text/plain"_s, 0xFFEF4444, u"PDF"_s},
        {u"memo"_s, u"application/msword"_s, 0xFF2563EB, u"DOCX"_s},
        {u"deck.odp"_s, std::nullopt, 0xFFEA580C, u"ODP"_s},
        {u"schema.sql"_s, std::nullopt, 0xFF6366F1, u"SQL"_s},
        {u"voice.m4a"_s, std::nullopt, 0xFF9333EA, u"M4A"_s},
        {u"log"_s, u"text/x-log"_s, 0xFF6366F1, u"TXT"_s},
        {u"blob"_s, u"application/octet-stream"_s, 0xFF0EA5E9, u"TỆP"_s},
    };
    for (const Case& c : cases) {
        const FileBadgeStyle style = SocialFileUtils::extensionBadgeStyle(c.name, c.mimeType);
        EXPECT_EQ(style.color, c.color) << c.name.toStdString();
        EXPECT_EQ(style.label, c.label) << c.name.toStdString();
        // The icon's name is left open; it must merely not be empty.
        EXPECT_FALSE(style.icon.isEmpty());
    }
}

TEST(SocialFileUtilsTest, NamesAndFiltersInsertedContent)
{
    // The time is passed in, so the generated names can be foretold: pasted_, this number and an
    // extension chosen from the type.
    constexpr qint64 now = 1700000000123;
    const QByteArray data("bytes");
    struct Case {
        QString mimeType;
        bool imagesOnly;
        std::optional<QString> name;
        FileKind kind;
    };
    // A row without a name expects the content to be turned down, which happens to a PDF and a
    // video when only images are wanted; its kind is then not compared. An empty type counts as
    // PNG.
    const Case cases[] = {
        {u"image/jpeg"_s, true, u"pasted_1700000000123.jpg"_s, FileKind::image},
        {QString(), true, u"pasted_1700000000123.png"_s, FileKind::image},
        {u"image/webp"_s, false, u"pasted_1700000000123.webp"_s, FileKind::image},
        {u"application/pdf"_s, false, u"pasted_1700000000123.pdf"_s, FileKind::document},
        {u"video/mp4"_s, false, u"pasted_1700000000123.mp4"_s, FileKind::video},
        {u"image/bmp"_s, false, u"pasted_1700000000123.png"_s, FileKind::image},
        {u"application/pdf"_s, true, std::nullopt, FileKind::document},
        {u"video/mp4"_s, true, std::nullopt, FileKind::video},
    };
    for (const Case& c : cases) {
        const auto file = SocialFileUtils::insertedContent(c.mimeType, QString(), data, c.imagesOnly, now);
        // Stops on a mismatch, so past the check below both the file and the expected name are
        // known to hold a value.
        ASSERT_EQ(file.has_value(), c.name.has_value()) << c.mimeType.toStdString();
        if (!file)
            continue;
        EXPECT_EQ(file->name(), *c.name);
        // The type given is kept even where the name falls back: image/bmp is named .png but stays
        // image/bmp.
        EXPECT_EQ(file->mimeType(), c.mimeType.isEmpty() ? u"image/png"_s : c.mimeType);
        EXPECT_EQ(file->kind(), c.kind);
        EXPECT_EQ(file->size(), data.size());
    }
    // No bytes means no file, even for a type that is accepted otherwise.
    EXPECT_FALSE(SocialFileUtils::insertedContent(u"image/png"_s, QString(), QByteArray(), false, now));
    EXPECT_EQ(SocialFileUtils::insertableMimeTypes(true).size(), 4);
    EXPECT_TRUE(SocialFileUtils::insertableMimeTypes(false).contains(u"application/pdf"_s));
    EXPECT_EQ(attachmentKindText(FileKind::document), u"SocialAttachmentKind.document"_s);
}

TEST(SocialFileLinkTargetTest, TakesOnlyHomeserverMediaAndWebPages)
{
    using Target = SocialFileLinkTarget;
    const std::pair<QString, Target> cases[] = {
        {u"  "_s, Target{}},
        {u"mxc://hs.example/AbC_1-2"_s, {Target::Kind::homeserverMedia, u"mxc://hs.example/AbC_1-2"_s}},
        {u"https://hs.example/_matrix/media/v3/download/hs.example/AbC"_s,
         {Target::Kind::homeserverMedia, u"mxc://hs.example/AbC"_s}},
        {u"http://127.0.0.1:8008/_matrix/client/v1/media/download/other.org/Xy"_s,
         {Target::Kind::homeserverMedia, u"mxc://other.org/Xy"_s}},
        {u"https://docs.example/report.pdf"_s, {Target::Kind::web, u"https://docs.example/report.pdf"_s}},
        {u"javascript:alert(1)"_s, {Target::Kind::invalid, {}}},
        {u"/etc/hostname"_s, {Target::Kind::invalid, {}}},
        {u"file:///etc/hostname"_s, {Target::Kind::invalid, {}}},
        {u"blob:https://site/123"_s, {Target::Kind::invalid, {}}},
        {u"mxc://hs/../etc"_s, {Target::Kind::invalid, {}}},
        {u"https://user:pw@docs.example/x"_s, {Target::Kind::invalid, {}}},
    };
    for (const auto& [link, expected] : cases)
        EXPECT_EQ(Target::of(link), expected) << link.toStdString();
}

} // namespace
} // namespace tessaly::features::social
