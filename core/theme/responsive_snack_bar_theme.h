#pragma once

#include <optional>

namespace tessaly::core {

// Floating snack bars are 480 px wide and centred on wide windows; narrower
// windows keep the theme's width (absent here).
struct ResponsiveSnackBarTheme {
    static constexpr double kWideFrom = 900;
    static constexpr double kWideWidth = 480;

    static std::optional<double> snackBarWidth(double windowWidth, std::optional<double> themeWidth)
    {
        return windowWidth >= kWideFrom ? std::optional{kWideWidth} : themeWidth;
    }
};

} // namespace tessaly::core
