#pragma once

#include "core/theme/app_text_style.h"

namespace tessaly::core {

struct AppThemeData;

// The twelve roles of the type scale.
struct AppTextTheme {
    AppTextStyle headlineLarge;
    AppTextStyle headlineMedium;
    AppTextStyle headlineSmall;
    AppTextStyle titleLarge;
    AppTextStyle titleMedium;
    AppTextStyle titleSmall;
    AppTextStyle bodyLarge;
    AppTextStyle bodyMedium;
    AppTextStyle bodySmall;
    AppTextStyle labelLarge;
    AppTextStyle labelMedium;
    AppTextStyle labelSmall;

    bool operator==(const AppTextTheme&) const = default;
};

// The app's type scale. The static styles carry the font of the most
// recently built theme; they are built anew at every read.
class AppTypography {
public:
    static AppTextTheme createTextTheme(const FontFunction& font);

    static AppTextStyle headlineLarge();
    static AppTextStyle headlineMedium();
    static AppTextStyle headlineSmall();
    static AppTextStyle titleLarge();
    static AppTextStyle titleMedium();
    static AppTextStyle titleSmall();
    static AppTextStyle bodyLarge();
    static AppTextStyle bodyMedium();
    static AppTextStyle bodySmall();
    static AppTextStyle labelLarge();
    static AppTextStyle labelMedium();
    static AppTextStyle labelSmall();
    static AppTextStyle caption(const AppThemeData& theme);

    // Set by every theme build.
    static void setCurrentFont(FontFunction font);

private:
    static AppTextStyle style(AppTextStyle AppTextTheme::*role);
};

} // namespace tessaly::core
