/*
 * Covers further corners of MIME and name handling: when the extension may overrule the reported
 * type, how a type maps to a media kind, which extension an audio clip gets, and how names are
 * cleaned and cut. The cases are tables of plain input and output, with no disk access.
 */
#include "core/media/media_filename_sanitizer.h"
#include "core/media/media_mime_resolver.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

TEST(MediaMimeResolverTest, TheExtensionOnlyDecidesBetweenImageTypes)
{
    struct Case {
        const char* name;
        std::optional<QString> provided;
        const char* expected;
    };
    // The extension overrules only when both sides are images, as with "drawing.SVG" reported as
    // image/png. "photo.jpg" reported as a PDF stays a PDF, and "clip.mov" reported as image/png
    // stays an image. An extension without a known type leaves the reported one, in lower case.
    const Case cases[] = {
        {"scan.heic", QStringLiteral("image/heic"), "image/heic"},
        {"photo.jpg", QStringLiteral("application/pdf"), "application/pdf"},
        {"unknown.xyz", QStringLiteral("IMAGE/WEBP"), "image/webp"},
        {"drawing.SVG", QStringLiteral("image/png"), "image/svg+xml"},
        {"clip.mov", QStringLiteral("image/png"), "image/png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MediaMimeResolver::resolve(QString::fromUtf8(c.name), c.provided), QString::fromUtf8(c.expected))
            << c.name;
}

TEST(MediaMimeResolverTest, KindFollowsTheTopLevelTypeInAnyCase)
{
    // The part before the slash has to match in full: "imagex/png" is a file, not an image, and so
    // is an empty type.
    const std::pair<const char*, CanonicalMediaKind> cases[] = {
        {"Image/PNG", CanonicalMediaKind::image}, {"video/mp4", CanonicalMediaKind::video},
        {"AUDIO/ogg", CanonicalMediaKind::audio}, {"application/pdf", CanonicalMediaKind::file},
        {"", CanonicalMediaKind::file},           {"imagex/png", CanonicalMediaKind::file},
    };
    for (const auto& [mime, kind] : cases)
        EXPECT_EQ(MediaMimeResolver::kindFor(QString::fromUtf8(mime)), kind) << mime;
}

TEST(MediaMimeResolverTest, AudioExtensionFromTheTypeThenTheNameThenOgg)
{
    struct Case {
        std::optional<QString> mime;
        std::optional<QString> name;
        const char* expected;
    };
    // Parameters after the semicolon are ignored, so audio/mp4 with a codec gives m4a even though
    // the name says ogg. A blank, unknown or non-audio type falls back to the name. That counts
    // only if its extension is an audio one: "clip.mp4" and "voice." both end at ogg.
    const Case cases[] = {
        {QStringLiteral("audio/mp4; codecs=\"mp4a.40.2\""), QStringLiteral("voice.ogg"), "m4a"},
        {QStringLiteral(" AUDIO/X-WAV "), std::nullopt, "wav"},
        {QStringLiteral("audio/amr-wb"), std::nullopt, "amr"},
        {std::nullopt, QStringLiteral("voice.opus"), "opus"},
        {std::nullopt, QStringLiteral("clip.mp4"), "ogg"},
        {std::nullopt, QStringLiteral("voice."), "ogg"},
        {std::nullopt, QStringLiteral("voice"), "ogg"},
        {QStringLiteral("   "), QStringLiteral("song.MP3"), "mp3"},
        {QStringLiteral("audio/unknown"), QStringLiteral("song.flac"), "flac"},
        {QStringLiteral("video/mp4"), QStringLiteral("memo.m4a"), "m4a"},
        {std::nullopt, std::nullopt, "ogg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MediaMimeResolver::audioExtensionForMime(c.mime, c.name), QString::fromUtf8(c.expected))
            << c.mime.value_or(QStringLiteral("-")).toStdString() << " / "
            << c.name.value_or(QStringLiteral("-")).toStdString();
}

TEST(MediaFilenameSanitizerTest, ReservedCharactersDotRunsAndMissingExtensions)
{
    struct Case {
        QString name;
        const char* mime;
        QString expected;
    };
    // Runs of dots are removed, not replaced: "..secret..txt" becomes "secrettxt", which then has
    // no extension. An unknown audio type adds none to "voice". Letters outside ASCII and inner
    // spaces are kept.
    const Case cases[] = {
        {QStringLiteral("a<b>.jpg"), "", QStringLiteral("a_b_.jpg")},
        {QStringLiteral("..secret..txt"), "", QStringLiteral("secrettxt")},
        {QStringLiteral("con:fig*.ini"), "", QStringLiteral("con_fig_.ini")},
        {QStringLiteral("voice"), "audio/x-unknown", QStringLiteral("voice")},
        {QStringLiteral("voice"), "AUDIO/OGG", QStringLiteral("voice.ogg")},
        {QStringLiteral("ảnh đẹp.png"), "image/png", QStringLiteral("ảnh đẹp.png")},
        {QString(), "image/heic", QStringLiteral("media_file.heic")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MediaFilenameSanitizer::sanitize(c.name, QString::fromUtf8(c.mime)), c.expected)
            << c.name.toStdString();
}

TEST(MediaFilenameSanitizerTest, TheLengthLimitKeepsShortExtensionsOnly)
{
    // 116 letters plus ".png" are exactly 120 characters, so nothing is cut.
    const QString exact = QString(116, u'y') + QStringLiteral(".png");
    EXPECT_EQ(MediaFilenameSanitizer::sanitize(exact, QString()), exact);
    // An extension too long to keep is cut with the rest.
    const QString longExtension = QStringLiteral("a.") + QString(150, u'z');
    // 152 characters are cut to the first 120, which leaves "a." and 118 letters.
    EXPECT_EQ(MediaFilenameSanitizer::sanitize(longExtension, QString()), longExtension.left(120));
    // Without an extension the name is cut first, then one is added.
    EXPECT_EQ(MediaFilenameSanitizer::sanitize(QString(130, u'n'), QStringLiteral("image/gif")),
              QString(120, u'n') + QStringLiteral(".gif"));
}

} // namespace
} // namespace tessaly::core
