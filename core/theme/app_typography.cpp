/*
 * Turns one table of weights, sizes and spacings into text styles by passing each row through a
 * font function. createTextTheme fills a whole theme with the font it is given, while the per-role
 * readers go through style() and the font shared in currentFont(). createTextTheme leaves that
 * shared font alone, so the readers follow a new theme only once setCurrentFont has been called.
 * caption uses neither path: it reads the theme it is handed.
 */
#include "core/theme/app_typography.h"

#include "core/theme/app_theme.h"
#include "core/theme/appearance_settings.h"

namespace tessaly::core {
namespace {

struct Scale {
    AppTextStyle AppTextTheme::*role;
    int weight;
    double size;
    double height;
    double letterSpacing;
};

// Each role needs a row here. Without one, createTextTheme would leave that role
// default-constructed and style() would run into Q_UNREACHABLE.
constexpr Scale kScale[] = {
    {&AppTextTheme::headlineLarge, 700, 28, 1.25, -0.1}, {&AppTextTheme::headlineMedium, 700, 24, 1.3, -0.05},
    {&AppTextTheme::headlineSmall, 600, 20, 1.35, 0},    {&AppTextTheme::titleLarge, 600, 18, 1.4, 0.05},
    {&AppTextTheme::titleMedium, 600, 16, 1.4, 0.05},    {&AppTextTheme::titleSmall, 600, 14, 1.4, 0.05},
    {&AppTextTheme::bodyLarge, 400, 15, 1.5, 0.05},      {&AppTextTheme::bodyMedium, 400, 14, 1.5, 0.05},
    {&AppTextTheme::bodySmall, 400, 12, 1.45, 0.05},     {&AppTextTheme::labelLarge, 500, 14, 1.4, 0.05},
    {&AppTextTheme::labelMedium, 500, 12, 1.4, 0.05},    {&AppTextTheme::labelSmall, 500, 10, 1.4, 0.05},
};

FontFunction& currentFont()
{
    // Until setCurrentFont replaces it, this is the font of default settings, whose key is
    // "system". The initialiser runs once, at the first call.
    static FontFunction font = AppearanceSettings{}.currentFontOption().fontFunction();
    return font;
}

AppTextStyle build(const Scale& s, const FontFunction& font)
{
    return font(AppTextStyle{.weight = s.weight, .size = s.size, .height = s.height, .letterSpacing = s.letterSpacing});
}

} // namespace

AppTextTheme AppTypography::createTextTheme(const FontFunction& font)
{
    AppTextTheme theme;
    for (const Scale& s : kScale)
        theme.*s.role = build(s, font);
    return theme;
}

AppTextStyle AppTypography::style(AppTextStyle AppTextTheme::*role)
{
    for (const Scale& s : kScale) {
        // Roles are compared as member pointers, so the order of the rows does not matter.
        if (s.role == role)
            return build(s, currentFont());
    }
    Q_UNREACHABLE();
    return {};
}

void AppTypography::setCurrentFont(FontFunction font) { currentFont() = std::move(font); }

AppTextStyle AppTypography::headlineLarge() { return style(&AppTextTheme::headlineLarge); }
AppTextStyle AppTypography::headlineMedium() { return style(&AppTextTheme::headlineMedium); }
AppTextStyle AppTypography::headlineSmall() { return style(&AppTextTheme::headlineSmall); }
AppTextStyle AppTypography::titleLarge() { return style(&AppTextTheme::titleLarge); }
AppTextStyle AppTypography::titleMedium() { return style(&AppTextTheme::titleMedium); }
AppTextStyle AppTypography::titleSmall() { return style(&AppTextTheme::titleSmall); }
AppTextStyle AppTypography::bodyLarge() { return style(&AppTextTheme::bodyLarge); }
AppTextStyle AppTypography::bodyMedium() { return style(&AppTextTheme::bodyMedium); }
AppTextStyle AppTypography::bodySmall() { return style(&AppTextTheme::bodySmall); }
AppTextStyle AppTypography::labelLarge() { return style(&AppTextTheme::labelLarge); }
AppTextStyle AppTypography::labelMedium() { return style(&AppTextTheme::labelMedium); }
AppTextStyle AppTypography::labelSmall() { return style(&AppTextTheme::labelSmall); }
AppTextStyle AppTypography::caption(const AppThemeData& theme) { return theme.textTheme.labelSmall; }

} // namespace tessaly::core
