#pragma once

#include <QSizeF>
#include <QString>
#include <array>
#include <cstddef>

namespace tessaly::features::ai {

// Row-major 4 × 5: rows output red, green, blue, alpha; columns the weights of
// input red, green, blue, alpha and an offset on the 0…255 scale.
using ColorMatrix = std::array<double, 20>;

inline constexpr ColorMatrix kIdentityColorMatrix{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

// `a` applied after `b`.
ColorMatrix multiplyColorMatrices(const ColorMatrix& a, const ColorMatrix& b);
// The saturation step: 0 gives grey, 1 leaves colours as they are.
ColorMatrix saturationMatrix(double amount);

enum class ImageFilterPreset { none, mono, sepia, warm, cool, vivid, fade };
inline constexpr std::size_t kImageFilterPresetCount = 7;

ColorMatrix presetColorMatrix(ImageFilterPreset preset);

// Fractions of the oriented picture (after the turns and the mirror).
struct NormalizedCrop {
    double left = 0;
    double top = 0;
    double width = 1;
    double height = 1;

    static constexpr double kMinSide = 0.05;

    NormalizedCrop clamped() const;
    // The largest centred crop of pixel aspect `ratio` (width / height).
    static NormalizedCrop centered(double ratio, double imageWidth, double imageHeight);

    QString toString() const;
    bool operator==(const NormalizedCrop&) const = default;
};

std::size_t qHash(const NormalizedCrop& crop, std::size_t seed = 0);

// The size after `quarterTurns` clockwise quarter turns.
QSizeF orientedSize(double width, double height, int quarterTurns);

// Every edit of a photo; the default value is the no-edit record. The
// editor replaces it whole on each change.
class ImageAdjustments {
public:
    double brightness = 0;
    double contrast = 0;
    double saturation = 0;
    double warmth = 0;
    ImageFilterPreset filter = ImageFilterPreset::none;
    NormalizedCrop crop;

    int quarterTurns() const { return quarterTurns_; }
    bool flipHorizontal = false;

    ImageAdjustments withQuarterTurns(int turns) const;

    bool isIdentity() const;
    // Whether the colour matrix changes anything, so the identity is skipped.
    bool hasColorEdit() const;
    ColorMatrix colorMatrix() const;

    ImageAdjustments flipped() const;
    // One clockwise turn of the picture as the user sees it; the crop turns with it.
    ImageAdjustments rotatedClockwise() const;

private:
    int quarterTurns_ = 0;
};

} // namespace tessaly::features::ai
