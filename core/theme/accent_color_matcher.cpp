#include "core/theme/accent_color_matcher.h"

#include "core/theme/appearance_catalogues.h"

#include <limits>

namespace tessaly::core {

double AccentColorMatcher::weightedDistance(const QColor& a, const QColor& b)
{
    // Whole 0-255 channels: the fractions times 255, without rounding noise.
    const double dr = a.red() - b.red();
    const double dg = a.green() - b.green();
    const double db = a.blue() - b.blue();
    return 2 * dr * dr + 4 * dg * dg + 3 * db * db;
}

int AccentColorMatcher::closestIndex(const QColor& color)
{
    const auto& options = availableAccentColors();
    int best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int i = 0; i < options.size(); ++i) {
        const double d = weightedDistance(color, options[i].color);
        // Strictly smaller: on a tie the lower index wins.
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace tessaly::core
