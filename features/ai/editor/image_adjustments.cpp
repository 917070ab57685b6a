/*
 * The arithmetic behind photo edits: colour matrices, fractional crops, and turns and flips. A
 * ColorMatrix is four rows of five, for red, green, blue and alpha, with a constant offset in the
 * fifth column. colorMatrix folds the preset and the sliders into one such matrix by repeated
 * multiplication. Crops are measured on the picture as displayed, so flipped and rotatedClockwise
 * change the crop together with the orientation.
 */
#include "features/ai/editor/image_adjustments.h"

#include <QHashFunctions>
#include <QLocale>
#include <algorithm>

namespace tessaly::features::ai {
namespace {

// The three weights add up to 1, which lets saturationMatrix leave greys unchanged.
constexpr double kLumaRed = 0.2126;
constexpr double kLumaGreen = 0.7152;
constexpr double kLumaBlue = 0.0722;
constexpr double kVividSaturation = 1.45;
constexpr double kWarmthScale = 24;
constexpr double kBrightnessScale = 96;
constexpr double kContrastPivot = 128;

ColorMatrix offsetMatrix(double red, double green, double blue)
{
    ColorMatrix m = kIdentityColorMatrix;
    m[4] = red;
    m[9] = green;
    m[14] = blue;
    return m;
}

// Fills the three colour rows; the alpha row keeps its identity values.
ColorMatrix rgbRows(std::array<double, 5> red, std::array<double, 5> green, std::array<double, 5> blue)
{
    ColorMatrix m = kIdentityColorMatrix;
    std::copy(red.begin(), red.end(), m.begin());
    std::copy(green.begin(), green.end(), m.begin() + 5);
    std::copy(blue.begin(), blue.end(), m.begin() + 10);
    return m;
}

// Whole numbers get a decimal part, so 1 prints as "1.0" while 0.25 stays "0.25".
QString shortest(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u"inf") && !text.contains(u"nan"))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

// The result applies b first and then a, so the order of arguments matters.
ColorMatrix multiplyColorMatrices(const ColorMatrix& a, const ColorMatrix& b)
{
    ColorMatrix out{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 5; ++j) {
            // The offsets act as if a fifth row 0 0 0 0 1 existed, so a's own offset is added
            // once. Doubling after an offset of 10 gives an offset of 20.
            double sum = j == 4 ? a[i * 5 + 4] : 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a[i * 5 + k] * b[k * 5 + j];
            out[i * 5 + j] = sum;
        }
    }
    return out;
}

// Blends between grey at 0 and the unchanged colour at 1, and exaggerates above that. At 0, pure
// red 255 becomes about 54 in each channel.
ColorMatrix saturationMatrix(double amount)
{
    const double r = kLumaRed * (1 - amount);
    const double g = kLumaGreen * (1 - amount);
    const double b = kLumaBlue * (1 - amount);
    return rgbRows({r + amount, g, b, 0, 0}, {r, g + amount, b, 0, 0}, {r, g, b + amount, 0, 0});
}

ColorMatrix presetColorMatrix(ImageFilterPreset preset)
{
    switch (preset) {
    case ImageFilterPreset::none:
        return kIdentityColorMatrix;
    case ImageFilterPreset::mono:
        return saturationMatrix(0);
    case ImageFilterPreset::sepia:
        return rgbRows({0.393, 0.769, 0.189, 0, 0}, {0.349, 0.686, 0.168, 0, 0}, {0.272, 0.534, 0.131, 0, 0});
    case ImageFilterPreset::warm:
        return rgbRows({1.08, 0, 0, 0, 10}, {0, 1.02, 0, 0, 4}, {0, 0, 0.9, 0, -8});
    case ImageFilterPreset::cool:
        return rgbRows({0.92, 0, 0, 0, -6}, {0, 1, 0, 0, 2}, {0, 0, 1.1, 0, 12});
    case ImageFilterPreset::vivid:
        return saturationMatrix(kVividSaturation);
    case ImageFilterPreset::fade:
        return rgbRows({0.85, 0, 0, 0, 28}, {0, 0.85, 0, 0, 28}, {0, 0, 0.85, 0, 28});
    }
    // Reached when the value is none of the enumerators, which a cast from an integer can produce.
    return kIdentityColorMatrix;
}

NormalizedCrop NormalizedCrop::clamped() const
{
    NormalizedCrop out;
    // Sizes come first because the limits for left and top depend on them: width 0.5 with left 0.8
    // moves left to 0.5.
    out.width = std::clamp(width, kMinSide, 1.0);
    out.height = std::clamp(height, kMinSide, 1.0);
    out.left = std::clamp(left, 0.0, 1 - out.width);
    out.top = std::clamp(top, 0.0, 1 - out.height);
    return out;
}

// The largest crop of the given pixel ratio, in the middle. On 4000 by 3000, ratio 1 gives width
// 0.75 from left 0.125 at full height. The ratio and both image sides must be above zero.
NormalizedCrop NormalizedCrop::centered(double ratio, double imageWidth, double imageHeight)
{
    const double aspect = imageWidth / imageHeight;
    if (ratio >= aspect)
        return {0, (1 - aspect / ratio) / 2, 1, aspect / ratio};
    return {(1 - ratio / aspect) / 2, 0, ratio / aspect, 1};
}

QString NormalizedCrop::toString() const
{
    return QStringLiteral("NormalizedCrop(%1, %2, %3, %4)")
        .arg(shortest(left), shortest(top), shortest(width), shortest(height));
}

std::size_t qHash(const NormalizedCrop& crop, std::size_t seed)
{
    return qHashMulti(seed, crop.left, crop.top, crop.width, crop.height);
}

QSizeF orientedSize(double width, double height, int quarterTurns)
{
    return quarterTurns % 2 != 0 ? QSizeF(height, width) : QSizeF(width, height);
}

ImageAdjustments ImageAdjustments::withQuarterTurns(int turns) const
{
    ImageAdjustments out = *this;
    // The remainder keeps the sign in C++, hence the added 4: -1 becomes 3 and 5 becomes 1.
    out.quarterTurns_ = ((turns % 4) + 4) % 4;
    return out;
}

bool ImageAdjustments::hasColorEdit() const
{
    return brightness != 0 || contrast != 0 || saturation != 0 || warmth != 0 || filter != ImageFilterPreset::none;
}

bool ImageAdjustments::isIdentity() const
{
    // Inequalities let a crop that reaches past the edges count as the whole photo.
    return !hasColorEdit() && quarterTurns_ == 0 && !flipHorizontal && crop.left <= 0 && crop.top <= 0 &&
           crop.width >= 1 && crop.height >= 1;
}

ColorMatrix ImageAdjustments::colorMatrix() const
{
    // The preset acts first and brightness last.
    ColorMatrix m = presetColorMatrix(filter);
    if (warmth != 0) {
        const double t = kWarmthScale * warmth;
        // Each new step is the left factor, so it acts on the result of those before it. Full
        // warmth adds 24 to red and 6 to green and takes 24 from blue.
        m = multiplyColorMatrices(offsetMatrix(t, 0.25 * t, -t), m);
    }
    if (saturation != 0)
        m = multiplyColorMatrices(saturationMatrix(1 + saturation), m);
    if (contrast != 0) {
        const double s = 1 + contrast;
        // The offset keeps 128 fixed. Contrast 0.5 gives s 1.5 and offset -64, so 128 stays 128
        // and 200 becomes 236.
        const double offset = (1 - s) * kContrastPivot;
        ColorMatrix step = rgbRows({s, 0, 0, 0, offset}, {0, s, 0, 0, offset}, {0, 0, s, 0, offset});
        m = multiplyColorMatrices(step, m);
    }
    if (brightness != 0) {
        const double b = kBrightnessScale * brightness;
        m = multiplyColorMatrices(offsetMatrix(b, b, b), m);
    }
    return m;
}

ImageAdjustments ImageAdjustments::flipped() const
{
    ImageAdjustments out = *this;
    out.flipHorizontal = !flipHorizontal;
    // Keeps the same part of the picture framed: left 0.1 with width 0.3 becomes left 0.6.
    out.crop.left = 1 - crop.left - crop.width;
    return out;
}

ImageAdjustments ImageAdjustments::rotatedClockwise() const
{
    // A clockwise turn of a mirrored picture is a counter-clockwise turn of its source.
    ImageAdjustments out = withQuarterTurns(quarterTurns_ + (flipHorizontal ? 3 : 1));
    // The old bottom edge becomes the left one, and the sides swap. Left 0.1, top 0.2, width 0.3,
    // height 0.4 becomes left 0.4, top 0.1, width 0.4, height 0.3.
    out.crop = {1 - crop.top - crop.height, crop.left, crop.height, crop.width};
    return out;
}

} // namespace tessaly::features::ai
