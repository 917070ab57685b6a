/*
 * Looks up named colours for a given theme. The primary ones come from the theme's colour scheme,
 * while the neutral ones are fixed pairs chosen by brightness alone, so a preset's own text,
 * surface or border colours have no effect on them.
 */
#include "core/theme/app_colors.h"

#include "core/theme/app_theme.h"

namespace tessaly::core {
namespace {

// The dark value comes first. The top byte is the alpha, which fromRgba keeps.
QColor byBrightness(const AppThemeData& theme, QRgb dark, QRgb light)
{
    return QColor::fromRgba(theme.isDark() ? dark : light);
}

} // namespace

QColor AppColors::primaryOf(const AppThemeData& theme) { return theme.colorScheme.primary; }
QColor AppColors::primaryLightOf(const AppThemeData& theme)
{
    // The tint is twice as strong on a dark theme.
    return withOpacity(theme.colorScheme.primary, theme.isDark() ? 0.24 : 0.12);
}
QColor AppColors::primaryHoverOf(const AppThemeData& theme) { return theme.colorScheme.secondary; }
QColor AppColors::textPrimary(const AppThemeData& theme) { return byBrightness(theme, 0xFFFFFFFF, 0xFF1E293B); }
QColor AppColors::textSecondary(const AppThemeData& theme) { return byBrightness(theme, 0xFF9DB8A8, 0xFF64748B); }
QColor AppColors::surface(const AppThemeData& theme) { return byBrightness(theme, 0xFF1C2E24, 0xFFFFFFFF); }
QColor AppColors::background(const AppThemeData& theme) { return byBrightness(theme, 0xFF112117, 0xFFFFFFFF); }
QColor AppColors::border(const AppThemeData& theme) { return byBrightness(theme, 0xFF3C5345, 0xFFE2E8F0); }
QColor AppColors::appBar(const AppThemeData& theme) { return byBrightness(theme, 0xFF112117, 0xFF006AFD); }

} // namespace tessaly::core
