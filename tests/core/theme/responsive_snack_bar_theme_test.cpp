/*
 * Checks the snack bar width: from a window width of 900 it is 480, and below that the theme's own
 * width passes through, unset included.
 */
#include "core/theme/responsive_snack_bar_theme.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

TEST(ResponsiveSnackBarThemeTest, WideWindowsGetFixedWidthNarrowOnesKeepTheTheme)
{
    struct Case {
        double windowWidth;
        std::optional<double> themeWidth;
        std::optional<double> expected;
    };
    // The last row shows that 480 also replaces a larger theme width.
    const Case cases[] = {
        {899, 320.0, 320.0},
        {899, std::nullopt, std::nullopt},
        {900, 320.0, 480.0},
        {900, std::nullopt, 480.0},
        {1920, 600.0, 480.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowWidth);
        EXPECT_EQ(ResponsiveSnackBarTheme::snackBarWidth(c.windowWidth, c.themeWidth), c.expected);
    }
}

} // namespace
} // namespace tessaly::core
