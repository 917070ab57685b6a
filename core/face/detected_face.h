#pragma once

#include <array>

namespace tessaly::core {

// A face found by the detector, in pixels of the image it was found in.
struct DetectedFace {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    // Five x, y pairs: the eyes, the nose tip and the mouth corners, the
    // image's left one of each pair first.
    std::array<double, 10> landmarks{};
    double score = 0;

    double centreX() const { return x + width / 2; }
    double centreY() const { return y + height / 2; }

    // Scaled by `factor`, then shifted by (dx, dy); the score is kept.
    DetectedFace transformed(double factor, double dx, double dy) const;
};

} // namespace tessaly::core
