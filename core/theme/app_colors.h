/*
 * Declares stateless colour lookups that take the theme on each call, so a result goes stale when
 * the theme changes and has to be asked for again.
 */
#pragma once

#include <QColor>

namespace tessaly::core {

// Declared only, as the theme is passed by reference.
struct AppThemeData;

// Fixed neutral colours by brightness, and the theme's primary colours.
class AppColors {
public:
    static QColor primaryOf(const AppThemeData& theme);
    static QColor primaryLightOf(const AppThemeData& theme);
    static QColor primaryHoverOf(const AppThemeData& theme);
    static QColor textPrimary(const AppThemeData& theme);
    static QColor textSecondary(const AppThemeData& theme);
    static QColor surface(const AppThemeData& theme);
    static QColor background(const AppThemeData& theme);
    static QColor border(const AppThemeData& theme);
    static QColor appBar(const AppThemeData& theme);
};

} // namespace tessaly::core
