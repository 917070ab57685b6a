/*
 * Checks how a MIME type is settled from a file name and a reported type, and how a received name
 * becomes one that can be stored. The sanitizer tests follow a name through cleaning, shortening
 * and the search for a free path. Only the collision test touches the disk, in a temporary folder
 * of its own.
 */
#include "core/media/media_filename_sanitizer.h"
#include "core/media/media_mime_resolver.h"

#include <QFile>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

TEST(MediaMimeResolverTest, TheNameAndTheReportedTypeDecideTogether)
{
    struct Case {
        QString name;
        std::optional<QString> provided;
        QString expected;
    };
    // Between two image types the name wins: "photo.JPG" reported as image/png gives image/jpeg. A
    // specific video type is kept over the extension, while application/octet-stream says nothing
    // and yields to it. Reported types are trimmed and lower-cased, an empty one counts as absent,
    // and "notes." has no extension.
    const Case cases[] = {
        {QStringLiteral("photo.JPG"), QStringLiteral("image/png"), QStringLiteral("image/jpeg")},
        {QStringLiteral("clip.mp4"), QStringLiteral("video/quicktime"), QStringLiteral("video/quicktime")},
        {QStringLiteral("report.pdf"), QStringLiteral("application/octet-stream"), QStringLiteral("application/pdf")},
        {QStringLiteral("notes"), std::nullopt, QStringLiteral("application/octet-stream")},
        {QStringLiteral("notes."), std::nullopt, QStringLiteral("application/octet-stream")},
        {QStringLiteral("notes"), QStringLiteral("  Text/Plain "), QStringLiteral("text/plain")},
        {QStringLiteral("voice.opus"), std::nullopt, QStringLiteral("audio/ogg")},
        {QStringLiteral("sheet.xlsx"), QString(),
         QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MediaMimeResolver::resolve(c.name, c.provided), c.expected) << c.name.toStdString();
}

TEST(MediaFilenameSanitizerTest, NamesBecomeOneSafeSegment)
{
    struct Case {
        QString name;
        QString mimeType;
        QString expected;
    };
    // Only the last path segment is kept, for either kind of slash. "..." is stripped to nothing,
    // so the fallback media_file takes its place and gains .png from the type. An extension is
    // added only where none is left: "my.photo" already has one, and "ends with dot." loses its
    // dot first.
    const Case cases[] = {
        {QStringLiteral("C:\\Users\\kilo\\Downloads\\a<b>.jpg"), QStringLiteral("image/jpeg"), QStringLiteral("a_b_.jpg")},
        {QStringLiteral("../../etc/passwd"), QString(), QStringLiteral("passwd")},
        {QStringLiteral("..\\..\\boot.ini"), QString(), QStringLiteral("boot.ini")},
        {QStringLiteral("..."), QStringLiteral("image/png"), QStringLiteral("media_file.png")},
        {QStringLiteral("   "), QString(), QStringLiteral("media_file")},
        {QStringLiteral("report"), QStringLiteral("application/pdf; charset=binary"), QStringLiteral("report.pdf")},
        {QStringLiteral("my.photo"), QStringLiteral("image/jpeg"), QStringLiteral("my.photo")},
        {QStringLiteral("ends with dot."), QStringLiteral("video/mp4"), QStringLiteral("ends with dot.mp4")},
        {QStringLiteral("tab\there|pipe?.txt"), QString(), QStringLiteral("tab_here_pipe_.txt")},
        {QStringLiteral(" .hidden. "), QString(), QStringLiteral("hidden")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MediaFilenameSanitizer::sanitize(c.name, c.mimeType), c.expected) << c.name.toStdString();
}

TEST(MediaFilenameSanitizerTest, LongNamesKeepTheirExtensionAndWholeCharacters)
{
    // 195 letters plus ".jpeg" make 200 characters. The limit is 120 including the extension, so
    // 115 letters remain.
    const QString longJpeg = QString(195, u'a') + QStringLiteral(".jpeg");
    EXPECT_EQ(MediaFilenameSanitizer::sanitize(longJpeg, QString()), QString(115, u'a') + QStringLiteral(".jpeg"));
    EXPECT_EQ(MediaFilenameSanitizer::sanitize(QString(200, u'b'), QString()), QString(120, u'b'));
    // The cut would fall inside an emoji: the emoji goes whole.
    const QString emoji = QString(119, u'c') + QStringLiteral("😀") + QString(10, u'c');
    // The emoji takes two UTF-16 units, at positions 119 and 120. A cut at 120 would leave half a
    // surrogate pair, so 119 characters are kept.
    EXPECT_EQ(MediaFilenameSanitizer::sanitize(emoji, QString()), QString(119, u'c'));
}

TEST(MediaFilenameSanitizerTest, CollisionsGetTheFirstFreeNumber)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto touch = [&](const QString& name) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    const QString dir = folder.path();
    // A free name comes back without a number.
    EXPECT_EQ(MediaFilenameSanitizer::resolveCollisionSafeFile(dir, QStringLiteral("a.jpg")), dir + "/a.jpg");
    touch(QStringLiteral("a.jpg"));
    touch(QStringLiteral("a_1.jpg"));
    EXPECT_EQ(MediaFilenameSanitizer::resolveCollisionSafeFile(dir, QStringLiteral("a.jpg")), dir + "/a_2.jpg");
    touch(QStringLiteral(".env"));
    // The leading dot of ".env" does not start an extension, so the number goes at the end.
    EXPECT_EQ(MediaFilenameSanitizer::resolveCollisionSafeFile(dir, QStringLiteral(".env")), dir + "/.env_1");
    // A folder or a dangling link of that name is taken as well.
    ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("b.pdf")));
    EXPECT_EQ(MediaFilenameSanitizer::resolveCollisionSafeFile(dir, QStringLiteral("b.pdf")), dir + "/b_1.pdf");
    // The link's target does not exist. An existence check that follows links would call this name
    // free.
    ASSERT_TRUE(QFile::link(dir + "/nowhere", dir + "/c.txt"));
    EXPECT_EQ(MediaFilenameSanitizer::resolveCollisionSafeFile(dir, QStringLiteral("c.txt")), dir + "/c_1.txt");
}

} // namespace
} // namespace tessaly::core
