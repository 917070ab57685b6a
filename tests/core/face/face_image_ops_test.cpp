// The images the face models read: letterbox, planar buffers, the aligned
// crop and the anti-spoofing patch.
#include "core/face/face_image_ops.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

// Checks how pictures become model input: scaled onto a square canvas, split into colour planes,
// warped into an aligned crop, or cut out as a patch around a face. Flat colours and simple
// patterns make the expected pixels plain, and pixelOf reads them out of a packed buffer of four
// bytes a pixel. The aligned crop depends on the landmark transform, so that test first confirms
// the estimate is the identity and then compares pixels. The tests share no state.
QRgb pixelOf(const QByteArray& rgba, int side, int x, int y)
{
    const auto* p = reinterpret_cast<const unsigned char*>(rgba.constData()) + 4 * (y * side + x);
    return qRgba(p[0], p[1], p[2], p[3]);
}

QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(FaceLetterbox, PicturesSitTopLeftOnBlack)
{
    // 640 / 1280 = 0.5, so the picture fills 640 × 360 and black starts at row 360. The samples at
    // rows 358 and 361 keep clear of that edge, where smoothing may mix the colours.
    const Letterbox wide = letterboxRgba(filled(1280, 720, QColor(200, 100, 50)));
    EXPECT_DOUBLE_EQ(wide.scale, 0.5);
    ASSERT_EQ(wide.rgba.size(), 640 * 640 * 4);
    EXPECT_EQ(pixelOf(wide.rgba, 640, 0, 0), qRgba(200, 100, 50, 255));
    EXPECT_EQ(pixelOf(wide.rgba, 640, 639, 358), qRgba(200, 100, 50, 255));
    EXPECT_EQ(pixelOf(wide.rgba, 640, 0, 361), qRgba(0, 0, 0, 255));
    EXPECT_EQ(pixelOf(wide.rgba, 640, 639, 639), qRgba(0, 0, 0, 255));

    const Letterbox small = letterboxRgba(filled(200, 200, QColor(10, 20, 30)));
    // Small pictures are enlarged as well: 640 / 200 = 3.2 fills the whole square.
    EXPECT_DOUBLE_EQ(small.scale, 3.2);
    EXPECT_EQ(pixelOf(small.rgba, 640, 639, 639), qRgba(10, 20, 30, 255));
}

TEST(FaceLetterbox, AnEmptyPictureIsRefused)
{
    EXPECT_THROW(letterboxRgba(QImage()), std::invalid_argument);
    // The picture is valid here, but the region has no width.
    EXPECT_THROW(letterboxRgba(filled(10, 10, Qt::red), 1.0, QRectF(5, 5, 0, 3)), std::invalid_argument);
}

TEST(FaceLetterbox, RegionAtAGivenScale)
{
    QImage image = filled(400, 400, Qt::black);
    for (int y = 100; y < 200; ++y) {
        for (int x = 100; x < 200; ++x)
            image.setPixelColor(x, y, Qt::white);
    }
    // The region's corner moves to the canvas origin, and its 100 pixels become 200 at scale 2. So
    // 195 is still white and 205 is already outside.
    const Letterbox region = letterboxRgba(image, 2.0, QRectF(100, 100, 100, 100));
    EXPECT_DOUBLE_EQ(region.scale, 2.0);
    EXPECT_EQ(pixelOf(region.rgba, 640, 5, 5), qRgba(255, 255, 255, 255));
    EXPECT_EQ(pixelOf(region.rgba, 640, 195, 195), qRgba(255, 255, 255, 255));
    EXPECT_EQ(pixelOf(region.rgba, 640, 205, 100), qRgba(0, 0, 0, 255));
}

TEST(FacePlanarBuffers, ExactSizesAndChannelPlanes)
{
    QByteArray detector(640 * 640 * 4, 0);
    // Pixel 7 of the first row starts at byte 28. Three different values show which plane each
    // channel goes to.
    detector[4 * 7 + 0] = char(11);
    detector[4 * 7 + 1] = char(22);
    detector[4 * 7 + 2] = char(33);
    detector[4 * 7 + 3] = char(255);
    const std::vector<float> bgr = rgbaToBgrPlanar(detector);
    // Three planes of 640 × 640 = 409,600 values. Blue comes first, so the third byte, 33, opens
    // the list, and the values keep their 0..255 range.
    ASSERT_EQ(bgr.size(), 1'228'800U);
    EXPECT_EQ(bgr[7], 33);
    EXPECT_EQ(bgr[409'600 + 7], 22);
    EXPECT_EQ(bgr[2 * 409'600 + 7], 11);

    QByteArray aligned(112 * 112 * 4, 0);
    // 250 does not fit a signed char; read as signed it would come out as -6.
    aligned[4 * 3 + 0] = char(250);
    aligned[4 * 3 + 2] = char(5);
    const std::vector<float> rgb = rgbaToRgbPlanar(aligned);
    // Three planes of 112 × 112 = 12,544, this time with red first and blue last.
    ASSERT_EQ(rgb.size(), 37'632U);
    EXPECT_EQ(rgb[3], 250);
    EXPECT_EQ(rgb[2 * 12'544 + 3], 5);

    // A detector-sized buffer is refused, not cut down to the size of the crop.
    EXPECT_THROW(rgbaToRgbPlanar(detector), std::invalid_argument);
}

TEST(FaceAlignment, IdentityCropOfTheTemplateSizeIsTheImage)
{
    QImage image(112, 112, QImage::Format_RGB32);
    for (int y = 0; y < 112; ++y) {
        // Each channel changes at its own rate across the picture, so a shifted, mirrored or
        // channel-swapped crop would not match.
        for (int x = 0; x < 112; ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
    }
    // Landmarks already in the reference position need no movement.
    const SimilarityTransform identity = SimilarityTransform::estimate(kReferenceLandmarks);
    EXPECT_NEAR(identity.a, 1, 1e-9);
    EXPECT_NEAR(identity.b, 0, 1e-9);
    EXPECT_NEAR(identity.tx, 0, 1e-9);
    EXPECT_NEAR(identity.ty, 0, 1e-9);
    const QByteArray crop = alignedFaceRgba(image, identity);
    ASSERT_EQ(crop.size(), 112 * 112 * 4);
    int worst = 0;
    for (int y = 0; y < 112; ++y) {
        for (int x = 0; x < 112; ++x) {
            const QRgb got = pixelOf(crop, 112, x, y);
            const QRgb want = image.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(got) - qRed(want)), std::abs(qGreen(got) - qGreen(want)),
                              std::abs(qBlue(got) - qBlue(want))});
        }
    }
    // One level of difference per channel is allowed for rounding while drawing.
    EXPECT_LE(worst, 1);
}

TEST(FaceAlignment, UnreachedPartsStayBlack)
{
    // Half the scale: the image covers only the top-left quarter.
    const QByteArray crop = alignedFaceRgba(filled(112, 112, Qt::white), SimilarityTransform{0.5, 0, 0, 0});
    // 112 × 0.5 = 56, so (10, 10) lies within the drawn picture and (100, 100) beyond it.
    EXPECT_EQ(pixelOf(crop, 112, 10, 10), qRgba(255, 255, 255, 255));
    EXPECT_EQ(pixelOf(crop, 112, 100, 100), qRgba(0, 0, 0, 255));
}

// The score and the landmarks keep their defaults; the patch tests set only the box.
DetectedFace faceBox(double x, double y, double width, double height)
{
    DetectedFace face;
    face.x = x;
    face.y = y;
    face.width = width;
    face.height = height;
    return face;
}

TEST(FaceAntiSpoofingPatch, EnlargedAndKeptInsideTheImage)
{
    struct Case {
        const char* name;
        QSizeF image;
        DetectedFace face;
        QRectF expected;
    };
    // The box grows 2.7 times about its centre: 100 becomes 270, from 500 - 135 = 365. At the
    // right border it would span 815 to 1085, so it slides back to 730 at full size. At the top
    // left it slides from -85 to 0. A width of 500 would need 1350, so the factor drops to 999 /
    // 500 = 1.998 for both sides, which makes the height 199.8.
    const Case cases[] = {
        {"centred", {1000, 1000}, faceBox(450, 450, 100, 100), {365, 365, 270, 270}},
        {"touching the right border", {1000, 1000}, faceBox(900, 450, 100, 100), {730, 365, 270, 270}},
        {"at the top left", {1000, 1000}, faceBox(0, 0, 100, 100), {0, 0, 270, 270}},
        {"wider than the image allows", {1000, 1000}, faceBox(100, 400, 500, 100), {0, 350.1, 999, 199.8}},
    };
    for (const Case& c : cases) {
        const QRectF rect = miniFasNetPatchRect(c.image, c.face);
        EXPECT_NEAR(rect.x(), c.expected.x(), 1e-9) << c.name;
        EXPECT_NEAR(rect.y(), c.expected.y(), 1e-9) << c.name;
        EXPECT_NEAR(rect.width(), c.expected.width(), 1e-9) << c.name;
        EXPECT_NEAR(rect.height(), c.expected.height(), 1e-9) << c.name;
    }
    // With a flat colour any crop gives the same values, so this checks only size and channel
    // order: three planes of 80 × 80 = 6,400, with blue first. The last index read is the end of
    // the buffer.
    const std::vector<float> patch = miniFasNetPatchBgr(filled(300, 200, QColor(1, 2, 3)), faceBox(100, 50, 60, 60));
    ASSERT_EQ(patch.size(), 19'200U);
    EXPECT_EQ(patch[0], 3);
    EXPECT_EQ(patch[6'400], 2);
    EXPECT_EQ(patch[12'800 + 6'399], 1);
}

} // namespace
} // namespace tessaly::core
