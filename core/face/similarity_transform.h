#pragma once

#include <array>

namespace tessaly::core {

// A uniform scale with a rotation and a translation:
// (x, y) -> (a·x − b·y + tx, b·x + a·y + ty).
struct SimilarityTransform {
    double a = 1;
    double b = 0;
    double tx = 0;
    double ty = 0;

    // The least-squares fit of five landmarks (x, y pairs) onto the
    // recogniser's reference landmarks; coincident landmarks give the identity.
    static SimilarityTransform estimate(const std::array<double, 10>& landmarks);
    // The 4×4 drawing matrix, column by column. Landmarks address pixel
    // centres at integers, the drawing surface at i + 0.5, hence the offset.
    std::array<double, 16> toCanvasMatrix() const;
};

// The recogniser's 112×112 template, in landmark order.
inline constexpr std::array<double, 10> kReferenceLandmarks{38.2946, 51.6963, 73.5318, 51.5014, 56.0252,
                                                           71.7366, 41.5493, 92.3655, 70.7299, 92.2041};

} // namespace tessaly::core
