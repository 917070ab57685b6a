/*
 * Pins down the arithmetic behind photo edits without drawing a picture. Slider and preset values
 * are turned into a colour matrix and compared entry by entry with matrices worked out by hand.
 * The other tests follow the crop rectangle, the quarter turns and the mirror through the
 * operations that change them, because these values have to move together for the crop to stay on
 * the same part of the picture.
 */
#include "features/ai/editor/image_adjustments.h"

#include "tests/features/ai/crop_near.h"

#include <gtest/gtest.h>

namespace tessaly::features::ai {
namespace {

std::string describe(const ColorMatrix& m)
{
    std::string out;
    for (double v : m)
        out += std::to_string(v) + " ";
    return out;
}

// The tolerance absorbs rounding in the matrix products; a failure prints the whole matrix, since
// one wrong entry says little about which step went wrong.
void expectMatrix(const ColorMatrix& actual, const ColorMatrix& expected)
{
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << "entry " << i << " of " << describe(actual);
}

// Crop, turns and mirror keep their defaults, so a matrix built from the result depends on the
// colour settings alone.
ImageAdjustments sliders(double brightness, double contrast, double saturation, double warmth,
                         ImageFilterPreset filter = ImageFilterPreset::none)
{
    ImageAdjustments a;
    a.brightness = brightness;
    a.contrast = contrast;
    a.saturation = saturation;
    a.warmth = warmth;
    a.filter = filter;
    return a;
}

struct MatrixCase {
    const char* name;
    ImageAdjustments adjustments;
    ColorMatrix expected;
};

TEST(ImageAdjustmentsTest, SlidersAndPresetsComposeInOrder)
{
    // A matrix is four rows of five, for red, green, blue and alpha, with the offset last in each
    // row. Contrast 0.5 scales by 1.5 around 128, which gives the offset 128 − 1.5 · 128 = −64.
    // With warmth 0.5 ahead of it, the red offset 12 becomes 1.5 · 12 − 64 = −46 and the blue one
    // 1.5 · −12 − 64 = −82.
    const std::vector<MatrixCase> cases = {
        {"no edit", {}, kIdentityColorMatrix},
        {"contrast", sliders(0, 0.5, 0, 0), {1.5, 0, 0, 0, -64, 0, 1.5, 0, 0, -64, 0, 0, 1.5, 0, -64, 0, 0, 0, 1, 0}},
        {"warmth", sliders(0, 0, 0, 0.5), {1, 0, 0, 0, 12, 0, 1, 0, 0, 3, 0, 0, 1, 0, -12, 0, 0, 0, 1, 0}},
        {"brightness", sliders(0.5, 0, 0, 0), {1, 0, 0, 0, 48, 0, 1, 0, 0, 48, 0, 0, 1, 0, 48, 0, 0, 0, 1, 0}},
        // Brightness comes after contrast: −64 + 48, not 1.5 · 48 − 64.
        {"contrast then brightness",
         sliders(0.5, 0.5, 0, 0),
         {1.5, 0, 0, 0, -16, 0, 1.5, 0, 0, -16, 0, 0, 1.5, 0, -16, 0, 0, 0, 1, 0}},
        // Warmth comes before contrast, so contrast scales its offsets.
        {"warmth then contrast",
         sliders(0, 0.5, 0, 0.5),
         {1.5, 0, 0, 0, -46, 0, 1.5, 0, 0, -59.5, 0, 0, 1.5, 0, -82, 0, 0, 0, 1, 0}},
        {"saturation down to grey",
         sliders(0, 0, -1, 0),
         {0.2126, 0.7152, 0.0722, 0, 0, 0.2126, 0.7152, 0.0722, 0, 0, 0.2126, 0.7152, 0.0722, 0, 0, 0, 0, 0, 1, 0}},
        {"vivid",
         sliders(0, 0, 0, 0, ImageFilterPreset::vivid),
         {1.35433, -0.32184, -0.03249, 0, 0, -0.09567, 1.12816, -0.03249, 0, 0, -0.09567, -0.32184, 1.41751, 0, 0, 0, 0,
          0, 1, 0}},
        // The preset acts first: brightness adds to its rows unchanged.
        {"sepia with brightness",
         sliders(0.35, 0, 0, 0, ImageFilterPreset::sepia),
         {0.393, 0.769, 0.189, 0, 33.6, 0.349, 0.686, 0.168, 0, 33.6, 0.272, 0.534, 0.131, 0, 33.6, 0, 0, 0, 1, 0}},
        {"fade with contrast",
         sliders(0, -0.5, 0, 0, ImageFilterPreset::fade),
         {0.425, 0, 0, 0, 78, 0, 0.425, 0, 0, 78, 0, 0, 0.425, 0, 78, 0, 0, 0, 1, 0}},
    };
    for (const MatrixCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectMatrix(c.adjustments.colorMatrix(), c.expected);
    }
}

TEST(ImageAdjustmentsTest, EveryPresetButNoneChangesColours)
{
    for (std::size_t i = 0; i < kImageFilterPresetCount; ++i) {
        const auto preset = ImageFilterPreset(i);
        const ImageAdjustments a = sliders(0, 0, 0, 0, preset);
        // The flag and the matrix must agree: a preset that changed the matrix without setting
        // hasColorEdit would fail here, and so would the reverse.
        EXPECT_EQ(a.hasColorEdit(), preset != ImageFilterPreset::none) << i;
        EXPECT_EQ(a.colorMatrix() == kIdentityColorMatrix, preset == ImageFilterPreset::none) << i;
        // The alpha row is never touched.
        for (std::size_t j = 15; j < 20; ++j)
            EXPECT_EQ(a.colorMatrix()[j], j == 18 ? 1.0 : 0.0) << i << " entry " << j;
    }
}

struct CropCase {
    const char* name;
    NormalizedCrop actual;
    NormalizedCrop expected;
};

TEST(NormalizedCropTest, ClampedAndCenteredCrops)
{
    // Clamping settles the size first and then moves the corner back inside: at left 0.99 a width
    // of 0.05 would end at 1.04, so left becomes 0.95. A centred crop fills one side: 16:9 on 3000
    // × 4000 keeps the full width, is 3000 / (16 / 9) = 1687.5 pixels high, or 0.421875 of the
    // height, and leaves (1 − 0.421875) / 2 = 0.2890625 above it.
    const std::vector<CropCase> cases = {
        {"too narrow", NormalizedCrop{0.2, 0.2, 0.01, 0.5}.clamped(), {0.2, 0.2, 0.05, 0.5}},
        {"past the right edge", NormalizedCrop{0.99, 0, 0.05, 1}.clamped(), {0.95, 0, 0.05, 1}},
        {"negative and oversized", NormalizedCrop{-0.3, -1, 1.4, 2}.clamped(), {0, 0, 1, 1}},
        {"below the bottom", NormalizedCrop{0.1, 0.8, 0.5, 0.5}.clamped(), {0.1, 0.5, 0.5, 0.5}},
        {"square in landscape", NormalizedCrop::centered(1, 4000, 3000), {0.125, 0, 0.75, 1}},
        {"wide in portrait", NormalizedCrop::centered(16.0 / 9, 3000, 4000), {0, 0.2890625, 1, 0.421875}},
        {"own ratio", NormalizedCrop::centered(4000.0 / 3000, 4000, 3000), {0, 0, 1, 1}},
    };
    for (const CropCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectCropNear(c.actual, c.expected);
    }
}

TEST(NormalizedCropTest, TextFormEqualityAndHash)
{
    EXPECT_EQ(NormalizedCrop{}.toString(), QStringLiteral("NormalizedCrop(0.0, 0.0, 1.0, 1.0)"));
    EXPECT_EQ(NormalizedCrop({0.125, 0, 0.75, 1}).toString(), QStringLiteral("NormalizedCrop(0.125, 0.0, 0.75, 1.0)"));
    EXPECT_EQ(NormalizedCrop({0.1, 0.2, 0.3, 0.4}), NormalizedCrop({0.1, 0.2, 0.3, 0.4}));
    // Width and height are swapped here, so a comparison that ignored which field holds which
    // number would fail; the hash check below uses the same pair.
    EXPECT_NE(NormalizedCrop({0.1, 0.2, 0.3, 0.4}), NormalizedCrop({0.1, 0.2, 0.4, 0.3}));
    EXPECT_EQ(qHash(NormalizedCrop{0.1, 0.2, 0.3, 0.4}), qHash(NormalizedCrop{0.1, 0.2, 0.3, 0.4}));
    EXPECT_NE(qHash(NormalizedCrop{0.1, 0.2, 0.3, 0.4}), qHash(NormalizedCrop{0.1, 0.2, 0.4, 0.3}));
}

TEST(ImageAdjustmentsTest, TurnsAndMirrorMoveTheCropWithThePicture)
{
    ImageAdjustments a;
    a.crop = {0.125, 0, 0.75, 1};
    const ImageAdjustments turned = a.rotatedClockwise();
    EXPECT_EQ(turned.quarterTurns(), 1);
    // A clockwise turn makes the old left edge the new top, 0.125, and the old bottom the new
    // left, 1 − 0 − 1 = 0. Width and height trade places.
    expectCropNear(turned.crop, {0, 0.125, 1, 0.75});

    a.crop = {0.1, 0.2, 0.3, 0.4};
    ImageAdjustments r = a;
    for (int i = 0; i < 4; ++i)
        r = r.rotatedClockwise();
    EXPECT_EQ(r.quarterTurns(), 0);
    // Four turns have to bring back the crop as well as the count, with an off-centre crop so that
    // a swapped or mirrored edge would show.
    expectCropNear(r.crop, a.crop);

    const ImageAdjustments mirrored = a.flipped();
    EXPECT_TRUE(mirrored.flipHorizontal);
    // The new left is what lay to the right of the crop: 1 − 0.1 − 0.3 = 0.6. Top and size stay.
    expectCropNear(mirrored.crop, {0.6, 0.2, 0.3, 0.4});
    expectCropNear(mirrored.flipped().crop, a.crop);
    EXPECT_FALSE(mirrored.flipped().flipHorizontal);

    // Turning a mirrored picture clockwise turns its source the other way.
    EXPECT_EQ(mirrored.rotatedClockwise().quarterTurns(), 3);
    // Each clockwise turn of a mirrored picture lowers the stored count by one, so it goes from 0
    // to 3 and then to 2.
    EXPECT_EQ(mirrored.rotatedClockwise().rotatedClockwise().quarterTurns(), 2);
}

TEST(ImageAdjustmentsTest, QuarterTurnsAreStoredModuloFour)
{
    // Negative counts wrap upwards: −6 is stored as −6 + 8 = 2, whereas the C++ remainder −6 % 4
    // alone would be −2.
    const std::vector<std::pair<int, int>> cases = {{0, 0}, {1, 1}, {4, 0}, {7, 3}, {-1, 3}, {-6, 2}};
    for (const auto& [given, stored] : cases)
        EXPECT_EQ(ImageAdjustments{}.withQuarterTurns(given).quarterTurns(), stored) << given;
    // An odd number of turns swaps the sides, an even number leaves them.
    EXPECT_EQ(orientedSize(4000, 3000, 1), QSizeF(3000, 4000));
    EXPECT_EQ(orientedSize(4000, 3000, 2), QSizeF(4000, 3000));
}

TEST(ImageAdjustmentsTest, IdentityOnlyWithoutAnyEdit)
{
    const auto edited = [](auto change) {
        ImageAdjustments a;
        change(a);
        return a;
    };
    EXPECT_TRUE(ImageAdjustments{}.isIdentity());
    // Four turns are stored as 0, so a full circle counts as no edit.
    EXPECT_TRUE(ImageAdjustments{}.withQuarterTurns(4).isIdentity());
    EXPECT_FALSE(edited([](ImageAdjustments& a) { a.brightness = 0.05; }).isIdentity());
    EXPECT_FALSE(edited([](ImageAdjustments& a) { a.warmth = -0.05; }).isIdentity());
    EXPECT_FALSE(edited([](ImageAdjustments& a) { a.filter = ImageFilterPreset::fade; }).isIdentity());
    EXPECT_FALSE(edited([](ImageAdjustments& a) { a.flipHorizontal = true; }).isIdentity());
    EXPECT_FALSE(edited([](ImageAdjustments& a) { a.crop.top = 0.1; }).isIdentity());
    EXPECT_FALSE(ImageAdjustments{}.withQuarterTurns(1).isIdentity());
}

} // namespace
} // namespace tessaly::features::ai
