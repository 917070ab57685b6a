/*
 * Measures colours by luminance and searches for a readable shade by blending in small steps.
 */
#include "core/theme/color_contrast.h"
#include "core/theme/veska_colors.h"

#include <algorithm>
#include <cmath>

namespace tessaly::core {
namespace {

double channel(double value)
{
    // The sRGB transfer curve undone: linear near black, a power curve above.
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c)
{
    // The weights add up to 1, so black gives 0 and white 1.
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

constexpr int kSteps = 32;

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const auto [dark, light] = std::minmax(luminance(a), luminance(b));
    return (light + 0.05) / (dark + 0.05);
}

QColor readableOn(const QColor& color, const QColor& towards, const QList<QColor>& backgrounds, double minimum)
{
    // Step 0 is the colour itself; the last blend is 31/32, and `towards` is returned untested.
    for (int step = 0; step < kSteps; ++step) {
        const QColor candidate = lerpColor(color, towards, double(step) / kSteps);
        if (std::all_of(backgrounds.cbegin(), backgrounds.cend(),
                        [&](const QColor& b) { return contrastRatio(candidate, b) >= minimum; }))
            return candidate;
    }
    return towards;
}

} // namespace tessaly::core
