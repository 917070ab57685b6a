/*
 * Fits the transform in closed form from centred landmarks, then shifts it to the drawing
 * surface's pixel convention.
 */
#include "core/face/similarity_transform.h"

namespace tessaly::core {

SimilarityTransform SimilarityTransform::estimate(const std::array<double, 10>& landmarks)
{
    constexpr int n = 5;
    double sx = 0, sy = 0, dx = 0, dy = 0;
    for (int i = 0; i < n; ++i) {
        sx += landmarks[2 * i];
        sy += landmarks[2 * i + 1];
        dx += kReferenceLandmarks[2 * i];
        dy += kReferenceLandmarks[2 * i + 1];
    }
    sx /= n;
    sy /= n;
    dx /= n;
    dy /= n;
    double p = 0, q = 0, v = 0;
    for (int i = 0; i < n; ++i) {
        const double ux = landmarks[2 * i] - sx;
        const double uy = landmarks[2 * i + 1] - sy;
        const double wx = kReferenceLandmarks[2 * i] - dx;
        const double wy = kReferenceLandmarks[2 * i + 1] - dy;
        // Sums of dot products, cross products and squared source lengths. Landmarks at exactly
        // twice the reference give p / v = 0.5 and q = 0, a plain halving.
        p += ux * wx + uy * wy;
        q += ux * wy - uy * wx;
        v += ux * ux + uy * uy;
    }
    if (v == 0)
        return {};
    const double a = p / v;
    const double b = q / v;
    return {a, b, dx - (a * sx - b * sy), dy - (b * sx + a * sy)};
}

std::array<double, 16> SimilarityTransform::toCanvasMatrix() const
{
    // Moves by -0.5 before the transform and +0.5 after it: the identity keeps offset 0, while a =
    // 2, b = 0 adds -0.5.
    const double h = tx + 0.5 - 0.5 * a + 0.5 * b;
    const double k = ty + 0.5 - 0.5 * b - 0.5 * a;
    return {a, b, 0, 0, -b, a, 0, 0, 0, 0, 1, 0, h, k, 0, 1};
}

} // namespace tessaly::core
