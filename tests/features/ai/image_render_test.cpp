/*
 * Runs pictures through decoding, rendering, export and the live preview, and checks the pixels
 * and sizes that come out. Small pictures with a different colour in each pixel show where turns,
 * mirrors and crops put things, while plain ones serve where size or format is what counts.
 * Expected pixels come from Qt's own transforms or from applying the colour matrix by hand, so
 * they do not depend on the renderer under test. Asynchronous steps are awaited, and their
 * failures arrive as exceptions.
 */
#include "features/ai/editor/image_render.h"
#include "features/ai/editor/preview_renderer.h"

#include "tests/support/await_task.h"

#include <QBuffer>
#include <QImageReader>
#include <QTransform>
#include <gtest/gtest.h>

namespace tessaly::features::ai {
namespace {

using testing::awaitTask;

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage solid(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(90, 140, 200));
    return image;
}

// Each pixel its own colour, so a turn or mirror shows where every pixel went.
QImage distinctPixels(int width, int height)
{
    // The formulas stay within 0 to 255 up to 7 × 4 pixels; a fifth row would need green 60 · 4 +
    // 20 = 260.
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor(40 * x + 10, 60 * y + 20, 200 - 30 * x, 255));
    return image;
}

// The largest difference in one channel, so a limit of 1 allows a rounding step in each channel
// but no visible change in a single one.
int channelDistance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue()),
                     std::abs(a.alpha() - b.alpha())});
}

TEST(ImageRenderTest, DecodesWithinTheBoundWithoutUpscaling)
{
    struct Case {
        QSize source;
        const char* format;
        int maxEdge;
        QSize decoded;
    };
    // The longer side is brought down to the bound and the other follows: 999 × 2501 within 1000
    // gives 999 · 1000 / 2501 = 399.4, so 399. The 1000 × 800 picture is already within its bound
    // and keeps its size.
    const Case cases[] = {
        {{4000, 3000}, "JPEG", kDecodeMaxEdge, {2048, 1536}},
        {{4000, 3000}, "JPEG", kAiCopyMaxEdge, {1536, 1152}},
        {{1000, 800}, "JPEG", kDecodeMaxEdge, {1000, 800}},
        {{999, 2501}, "PNG", 1000, {399, 1000}},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = encoded(solid(c.source.width(), c.source.height()), c.format);
        const QImage image = awaitTask(decodeImageBounded(bytes, c.maxEdge));
        EXPECT_EQ(image.size(), c.decoded) << c.source.width() << "×" << c.source.height() << " within " << c.maxEdge;
    }
}

TEST(ImageRenderTest, UndecodableBytesFailWithTheDecodersText)
{
    try {
        awaitTask(decodeImageBounded(QByteArrayLiteral("not a picture")));
        FAIL() << "decoded garbage";
    } catch (const ImageRenderError& error) {
        EXPECT_FALSE(QString::fromUtf8(error.what()).isEmpty());
    }
    EXPECT_THROW(awaitTask(downscaledJpeg(QByteArrayLiteral("\xff\xd8 broken"))), ImageRenderError);
}

TEST(ImageRenderTest, TurnsAndMirrorPlaceEveryPixel)
{
    const QImage source = distinctPixels(4, 3);
    for (int turns = 0; turns < 4; ++turns) {
        for (bool mirror : {false, true}) {
            ImageAdjustments a = ImageAdjustments{}.withQuarterTurns(turns);
            a.flipHorizontal = mirror;
            const QImage rendered = renderAdjustedImage(source, a);
            // The turn comes before the mirror; for odd turns the other order would give a
            // different picture.
            const QImage expected =
                source.transformed(QTransform().rotate(90 * turns)).mirrored(mirror, false);
            // Stops the test on a wrong size, because the loops below read pixels of both pictures
            // by the same coordinates.
            ASSERT_EQ(rendered.size(), expected.size()) << turns << mirror;
            for (int y = 0; y < expected.height(); ++y)
                for (int x = 0; x < expected.width(); ++x)
                    EXPECT_LE(channelDistance(rendered.pixelColor(x, y), expected.pixelColor(x, y)), 1)
                        << "turns " << turns << " mirror " << mirror << " at " << x << "," << y;
        }
    }
}

TEST(ImageRenderTest, CropIsTakenInTheOrientedFrame)
{
    struct Case {
        const char* name;
        int turns;
        bool mirror;
        NormalizedCrop crop;
        QSize size;
        QPoint sourceOfTopLeft;
    };
    const QImage source = distinctPixels(4, 2);
    // A clockwise turn of the 4 × 2 source gives 2 × 4, and its pixel (x, y) comes from source (y,
    // 1 − x). The bottom quarter starts at (0, 3) and so shows source (3, 1). In the last case the
    // crop is widened to 0.05, which is only 0.2 of a pixel, and the result still has one pixel.
    const std::vector<Case> cases = {
        {"right half", 0, false, {0.5, 0, 0.5, 1}, {2, 2}, {2, 0}},
        {"turned once, left half", 1, false, {0, 0, 0.5, 1}, {1, 4}, {0, 1}},
        {"turned once, bottom quarter", 1, false, {0, 0.75, 1, 0.25}, {2, 1}, {3, 1}},
        {"mirrored, left half", 0, true, {0, 0, 0.5, 1}, {2, 2}, {3, 0}},
        {"below the minimum", 0, false, {0, 0, 0.01, 0.01}, {1, 1}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageAdjustments a = ImageAdjustments{}.withQuarterTurns(c.turns);
        a.flipHorizontal = c.mirror;
        a.crop = c.crop;
        const QImage rendered = renderAdjustedImage(source, a);
        EXPECT_EQ(rendered.size(), c.size);
        EXPECT_LE(channelDistance(rendered.pixelColor(0, 0), source.pixelColor(c.sourceOfTopLeft)), 1);
    }
    // A photo turned once and cropped to half its width exports at (height / 2) × width.
    ImageAdjustments half = ImageAdjustments{}.withQuarterTurns(1);
    // The turned photo is 300 × 400, so half its width is 150 and the full height 400.
    half.crop = {0.25, 0, 0.5, 1};
    EXPECT_EQ(renderAdjustedImage(solid(400, 300), half).size(), QSize(150, 400));
}

TEST(ImageRenderTest, ColoursFollowTheMatrix)
{
    const QImage source = distinctPixels(4, 3);
    // No turn, mirror or crop is set, so each output pixel can be compared with the source pixel
    // at the same place.
    ImageAdjustments a;
    a.filter = ImageFilterPreset::sepia;
    a.brightness = 0.35;
    a.contrast = -0.2;
    const ColorMatrix m = a.colorMatrix();
    const QImage rendered = renderAdjustedImage(source, a);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QColor in = source.pixelColor(x, y);
            const double rgba[4] = {double(in.red()), double(in.green()), double(in.blue()), double(in.alpha())};
            int expected[4];
            for (int row = 0; row < 4; ++row) {
                // Starts from the row's offset and adds the four weighted channels.
                double sum = m[row * 5 + 4];
                for (int k = 0; k < 4; ++k)
                    sum += m[row * 5 + k] * rgba[k];
                // Rounds before clamping, as sums can leave the 0 to 255 range that a channel
                // holds.
                expected[row] = std::clamp(int(std::lround(sum)), 0, 255);
            }
            const QColor out = rendered.pixelColor(x, y);
            EXPECT_LE(channelDistance(out, QColor(expected[0], expected[1], expected[2], expected[3])), 1)
                << x << "," << y;
        }
    }
    // Without an edit the pixels stay as they were.
    const QImage untouched = renderAdjustedImage(source, {});
    EXPECT_EQ(untouched.pixelColor(2, 1), source.pixelColor(2, 1));
}

TEST(ImageRenderTest, ExportIsAJpegOfTheRenderedSizeWithoutTheSourcesText)
{
    QImage photo = solid(640, 480);
    photo.setText(QStringLiteral("Description"), QStringLiteral("nơi chụp bí mật"));
    const QImage decoded = awaitTask(decodeImageBounded(encoded(photo, "PNG")));
    // Without this the check at the end would prove nothing: the text has to survive decoding for
    // its absence from the export to mean that the export dropped it.
    ASSERT_FALSE(decoded.text(QStringLiteral("Description")).isEmpty());

    ImageAdjustments a = ImageAdjustments{}.withQuarterTurns(1);
    // The sizes are those after the turn, 480 × 640. The square takes the full width and 480 / 640
    // = 0.75 of the height, which makes 480 × 480.
    a.crop = NormalizedCrop::centered(1, 480, 640);
    const RenderedImage rendered = awaitTask(renderAdjustedJpeg(decoded, a));
    EXPECT_EQ(rendered.mimeType, QStringLiteral("image/jpeg"));
    EXPECT_EQ(QSize(rendered.width, rendered.height), QSize(480, 480));
    QBuffer buffer;
    buffer.setData(rendered.bytes);
    // The bytes are read back from scratch, so the format and size are checked against the data
    // and not just against the fields reported with it.
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.format(), QByteArrayLiteral("jpeg"));
    const QImage back = reader.read();
    EXPECT_EQ(back.size(), QSize(480, 480));
    EXPECT_TRUE(back.text(QStringLiteral("Description")).isEmpty());
    // JPEG is lossy, so even a plain colour may come back slightly off.
    EXPECT_LE(channelDistance(back.pixelColor(240, 240), QColor(90, 140, 200)), 3);
}

TEST(ImageRenderTest, TheAiCopyIsAtMost1536PixelsLong)
{
    const QByteArray copy = awaitTask(downscaledJpeg(encoded(solid(2048, 1536), "JPEG")));
    QBuffer buffer;
    buffer.setData(copy);
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.format(), QByteArrayLiteral("jpeg"));
    // Both sides shrink by 1536 / 2048 = 0.75, so 1536 becomes 1152.
    EXPECT_EQ(reader.size(), QSize(1536, 1152));
}

TEST(ImageRenderTest, TheLivePreviewMatchesAFreshDrawAfterEveryChange)
{
    const QImage source = distinctPixels(4, 3);
    // One renderer lives through all the steps, so anything it keeps from an earlier step and
    // fails to refresh shows up as a difference from the fresh drawing.
    PreviewRenderer preview(source);
    const auto step = [](ImageAdjustments a, auto change) {
        change(a);
        return a;
    };
    ImageAdjustments a;
    // A braced list is evaluated from left to right and each entry assigns to a, so every step
    // builds on the one before. Colour changes and turns alternate, and the fifth step takes the
    // colours back to none while the turn and mirror stay.
    const std::vector<ImageAdjustments> steps = {
        a = step(a, [](ImageAdjustments& x) { x.brightness = 0.35; }),
        a = a.rotatedClockwise(),
        a = step(a, [](ImageAdjustments& x) { x.filter = ImageFilterPreset::sepia; }),
        a = a.flipped(),
        a = step(a, [](ImageAdjustments& x) { x.brightness = 0; x.filter = ImageFilterPreset::none; }),
        a = a.rotatedClockwise(),
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        ImageAdjustments uncropped = steps[i];
        uncropped.crop = {};
        // The comparison is exact, with no tolerance, and the fresh drawing gets the full frame as
        // its crop.
        EXPECT_EQ(preview.render(steps[i]), orientedPreview(source, uncropped)) << "step " << i;
    }
}

} // namespace
} // namespace tessaly::features::ai
