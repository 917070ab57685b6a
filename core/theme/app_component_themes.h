/*
 * Plain value records for the look of each kind of component, gathered into one struct that can be
 * built from a few colours, compared and blended. Numbers that are the same under every theme are
 * kept as default member values here, and the build step sets the rest. A colour that is not set
 * stays an invalid QColor.
 */
#pragma once

#include "core/theme/app_text_style.h"

#include <QColor>

namespace tessaly::core {

// Used only by reference in this header, so the full type is needed just where a look is built.
struct AppTextTheme;

// A pill or stadium shape: a radius no widget reaches.
inline constexpr double kPillRadius = 9999;

// The build step sets neither elevation, so the bar stays flat, also when content scrolls under
// it.
struct AppBarTheme {
    QColor background;
    QColor foreground;
    QColor iconColor;
    double elevation = 0;
    double scrolledUnderElevation = 0;
    AppTextStyle titleStyle;
    bool operator==(const AppBarTheme&) const = default;
};

// Shared by the filled, outlined, text and floating action buttons. Each sets just the members it
// needs: an outline width of 0 goes with an unset outline colour, as in the filled button.
struct ButtonTheme {
    QColor background;
    QColor foreground;
    QColor outline;
    double outlineWidth = 0;
    double elevation = 0;
    double paddingHorizontal = 0;
    double paddingVertical = 0;
    double radius = 0;
    AppTextStyle textStyle;
    bool operator==(const ButtonTheme&) const = default;
};

// The build step supplies only the four colours. Padding, radius and the two widths come from the
// defaults, with the focused outline twice as wide as the normal one.
struct InputDecorationTheme {
    QColor fill;
    double contentPadding = 16;
    double radius = 16;
    QColor outline;
    double outlineWidth = 1;
    QColor focusedOutline;
    double focusedOutlineWidth = 2;
    QColor hint;
    bool operator==(const InputDecorationTheme&) const = default;
};

struct SnackBarTheme {
    QColor background;
    AppTextStyle contentStyle;
    QColor closeIcon;
    double elevation = 8;
    double radius = 12;
    bool floating = true;
    bool operator==(const SnackBarTheme&) const = default;
};

// The label style carries its own text colour, which the build step sets to the primary text
// colour.
struct ChipTheme {
    QColor background;
    QColor selected;
    QColor outline;
    double outlineWidth = 1;
    double radius = 20;
    AppTextStyle labelStyle;
    bool operator==(const ChipTheme&) const = default;
};

// A control's colours when selected and when not.
struct SelectionColors {
    QColor on;
    QColor off;
    bool operator==(const SelectionColors&) const = default;
};

struct BottomNavigationTheme {
    QColor background;
    QColor selectedItem;
    QColor unselectedItem;
    double elevation = 0;
    // Every item is always shown.
    bool fixedLayout = true;
    bool operator==(const BottomNavigationTheme&) const = default;
};

// A coloured, rounded container: cards, dialogs, bottom sheets.
struct SurfaceShapeTheme {
    QColor background;
    double radius = 0;
    double elevation = 0;
    // Bottom sheets round only their top corners.
    bool topCornersOnly = false;
    bool operator==(const SurfaceShapeTheme&) const = default;
};

struct SliderTheme {
    QColor activeTrack;
    QColor inactiveTrack;
    QColor thumb;
    QColor overlay;
    bool operator==(const SliderTheme&) const = default;
};

struct TabBarTheme {
    QColor indicator;
    QColor selectedLabel;
    QColor unselectedLabel;
    // The indicator is as wide as the tab.
    bool indicatorFillsTab = true;
    bool operator==(const TabBarTheme&) const = default;
};

// The look of the toolkit's components under one theme.
struct AppComponentThemes {
    AppBarTheme appBar;
    BottomNavigationTheme bottomNavigation;
    SurfaceShapeTheme card;
    InputDecorationTheme inputDecoration;
    ButtonTheme filledButton;
    ButtonTheme outlinedButton;
    ButtonTheme textButton;
    ButtonTheme floatingActionButton;
    QColor icon;
    QColor divider;
    // Not set when building, so a change here applies to every theme.
    double dividerThickness = 1;
    SurfaceShapeTheme dialog;
    SurfaceShapeTheme bottomSheet;
    SnackBarTheme snackBar;
    ChipTheme chip;
    SelectionColors switchThumb;
    SelectionColors switchTrack;
    SelectionColors checkboxFill;
    QColor checkboxCheck;
    QColor checkboxOutline;
    double checkboxOutlineWidth = 2;
    SelectionColors radio;
    SliderTheme slider;
    QColor progress;
    QColor progressLinearTrack;
    TabBarTheme tabBar;

    // Compares member by member through the nested structs, with exact comparison of the doubles.
    // A new member is included automatically, provided its type can be compared.
    bool operator==(const AppComponentThemes&) const = default;

    // The inputs of the build step, already resolved: it does not matter there whether they come
    // from a preset or from the defaults.
    struct Colors {
        bool isDark = false;
        QColor accent, background, surface, textPrimary, textSecondary, border;
    };
    // The font function is applied only to styles made during the build; styles from the text
    // theme are used with the font they already have.
    static AppComponentThemes build(const Colors& colors, const AppTextTheme& textTheme, const FontFunction& font);

    // Every colour moves linearly toward the other's; the rest is the other's.
    AppComponentThemes lerp(const AppComponentThemes& other, double t) const;
};

} // namespace tessaly::core
