#include "core/utils/media_extensions.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using Kind = MediaExtensionKind;

TEST(MediaExtensionsTest, NamesTheKindOfEveryRecognisedExtensionInAnyCase)
{
    const struct {
        Kind kind;
        QStringList extensions;
    } kinds[] = {
        {Kind::image, {"png", "jpg", "jpeg", "gif", "webp", "bmp", "heic", "heif", "svg"}},
        {Kind::video, {"mp4", "mov", "avi", "mkv", "webm", "flv", "3gp", "m4v", "ogv"}},
        {Kind::audio, {"mp3", "m4a", "aac", "ogg", "wav", "opus", "flac"}},
        {Kind::none, {}},
    };
    for (const auto& row : kinds) {
        EXPECT_EQ(mediaExtensions(row.kind), row.extensions) << int(row.kind);
        for (const QString& extension : row.extensions) {
            EXPECT_EQ(mediaKindOfName(QStringLiteral("tệp.") + extension), row.kind) << extension.toStdString();
            EXPECT_EQ(mediaKindOfName(QStringLiteral("TỆP.") + extension.toUpper()), row.kind)
                << extension.toStdString();
            EXPECT_EQ(namesPictureOrFilm(QStringLiteral("a.") + extension), row.kind != Kind::audio)
                << extension.toStdString();
        }
    }
}

TEST(MediaExtensionsTest, GoesByTheExtensionAfterTheLastDotOnly)
{
    const struct {
        const char* name;
        Kind kind;
    } cases[] = {
        {"photo.JpEg", Kind::image},
        {"backup.tar.ogg", Kind::audio},
        {".webm", Kind::video},
        {"/home/an/phim.mkv", Kind::video},
        {"clip.mp4.exe", Kind::none},
        {"clip.webm\n.sh", Kind::none},
        {"mp4", Kind::none},
        {"trailing.", Kind::none},
        {"", Kind::none},
        {"anim.apng", Kind::none},
        {"report.pdf", Kind::none},
        {"photo.png ", Kind::none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mediaKindOfName(QString::fromUtf8(c.name)), c.kind) << c.name;
}

} // namespace
} // namespace tessaly::core
