#pragma once

#include "core/theme/app_component_themes.h"
#include "core/theme/app_typography.h"
#include "core/theme/veska_colors.h"
#include "core/theme/veska_theme_preset.h"

#include <optional>

namespace tessaly::core {

struct AppearanceSettings;

struct AppColorScheme {
    QColor primary;
    QColor onPrimary;
    QColor secondary;
    QColor onSecondary;
    QColor error;
    QColor onError;
    QColor surface;
    QColor onSurface;
    bool operator==(const AppColorScheme&) const = default;
};

// The theme record every view draws with.
struct AppThemeData {
    Brightness brightness = Brightness::light;
    AppColorScheme colorScheme;
    QColor primaryColor;
    QColor scaffoldBackground;
    QString fontFamily;
    QStringList fontFallback;
    AppTextTheme textTheme;
    VeskaColors extension;
    AppComponentThemes components;

    bool isDark() const { return brightness == Brightness::dark; }
    bool operator==(const AppThemeData&) const = default;

    // Colours move linearly toward the other theme; everything else is the other's.
    AppThemeData lerp(const AppThemeData& other, double t) const;
};

class AppTheme {
public:
    static AppThemeData light();
    static AppThemeData dark();
    static AppThemeData fromPreset(const VeskaThemePreset& preset, const AppearanceSettings& settings);

private:
    // Also makes the given font the one the static text styles carry.
    static AppThemeData build(Brightness brightness, const VeskaThemePreset* preset,
                              const AppearanceSettings* settings);
};

} // namespace tessaly::core
