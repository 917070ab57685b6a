/*
 * Checks which downloaded bytes may be handed to another program and how the copy for it is named.
 * openableType judges the bytes alone, with no file name or declared type to go by. openCopy is
 * then run with the temporary directory redirected and a recorder collecting the file addresses
 * that get opened.
 */
#include "core/media/external_open.h"

#include "tests/support/file_url_recorder.h"
#include "tests/support/png_bytes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

QByteArray encoded(const char* format)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Gives empty bytes if the fixture cannot be read. Those have no openable type, so the WebM row
// then fails instead of being skipped.
QByteArray fixtureFilm()
{
    QFile file(QStringLiteral(TESSALY_VIDEO_FIXTURE));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ExternalOpenTest, OnlyPicturesAndFilmsOfKnownTypesMayBeOpened)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        // Null marks content that must be refused.
        const char* extension;
    };
    // The binary headers contain zero bytes, so their lengths are given explicitly. The ELF
    // literal is split after \x7f because the E would otherwise be read as another hex digit. SVG
    // is refused although it is a picture format.
    const Case cases[] = {
        {"PNG picture", testing::pngBytes(QSize(4, 4), Qt::blue), "png"},
        {"JPEG picture", encoded("JPEG"), "jpg"},
        {"BMP picture", encoded("BMP"), "bmp"},
        {"WebM film", fixtureFilm(), "webm"},
        {"shell script", "#!/bin/sh\nrm -rf ~\n", nullptr},
        {"desktop entry", "[Desktop Entry]\nType=Application\nExec=sh -c evil\n", nullptr},
        {"HTML page", "<!DOCTYPE html><html><script>alert(1)</script></html>", nullptr},
        {"SVG with a script", "<svg xmlns=\"http://www.w3.org/2000/svg\"><script>x()</script></svg>", nullptr},
        {"ELF program", QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0", 16) + QByteArray(64, '\0'), nullptr},
        {"Windows program", QByteArray("MZ\x90\0\x03\0\0\0", 8) + QByteArray(64, '\0'), nullptr},
        {"PDF document", "%PDF-1.7\n1 0 obj\n", nullptr},
        {"ZIP archive", QByteArray("PK\x03\x04\x14\0\0\0", 8) + QByteArray(32, '\0'), nullptr},
        {"plain text", "just words", nullptr},
        {"nothing", QByteArray(), nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<OpenableMedia> type = ExternalOpen::openableType(c.bytes);
        if (c.extension) {
            // Stops here when there is no type, because the next line dereferences it.
            ASSERT_TRUE(type.has_value()) << c.what;
            EXPECT_EQ(type->extension, QString::fromLatin1(c.extension)) << c.what;
        } else {
            EXPECT_FALSE(type.has_value()) << c.what << " as " << (type ? type->mimeType.toStdString() : "");
        }
    }
}

TEST(ExternalOpenTest, TheCopyOpenedIsNamedByContentWithTheTypesOwnExtension)
{
    QTemporaryDir temp;
    const QByteArray previousTemp = qgetenv("TMPDIR");
    // Redirected before openCopy runs, so that the copy lands in a directory that is removed with
    // the test.
    qputenv("TMPDIR", temp.path().toUtf8());
    testing::FileUrlRecorder files;

    EXPECT_TRUE(ExternalOpen::openCopy(testing::pngBytes(QSize(4, 4), Qt::green)));
    EXPECT_FALSE(ExternalOpen::openCopy("#!/bin/sh\necho run\n"));

    // Done before the ASSERT below, which leaves the test at once when it fails.
    qputenv("TMPDIR", previousTemp);
    // Two calls but one opened file: the refused script must not reach the opener at all.
    ASSERT_EQ(files.opened.size(), 1);
    const QFileInfo opened(files.opened.first().toLocalFile());
    EXPECT_EQ(opened.absolutePath(), QDir(temp.path()).filePath(QStringLiteral("veska_share_cache")));
    EXPECT_TRUE(opened.fileName().startsWith(QStringLiteral("open_")));
    // Five characters for open_, 64 for the middle part and four for .png make 73.
    EXPECT_EQ(opened.fileName().size(), 5 + 64 + 4);
    EXPECT_EQ(opened.suffix(), QStringLiteral("png"));
}

} // namespace
} // namespace tessaly::core
