#pragma once

#include <QColor>

namespace tessaly::core {

// Maps any colour to the nearest of the accent colour options.
class AccentColorMatcher {
public:
    static int closestIndex(const QColor& color);
    // Red, green and blue weighted as the eye weighs them; opacity ignored.
    static double weightedDistance(const QColor& a, const QColor& b);
};

} // namespace tessaly::core
