/*
 * Derives the look of the components from a small set of colours, a text theme and a font
 * function, and blends two such looks for a theme change. Building fills in what depends on the
 * theme and leaves the rest at the defaults of the structs. Blending starts from a copy of the
 * target look and then moves its colours back toward the starting look, one field at a time.
 */
#include "core/theme/app_component_themes.h"

#include "core/theme/app_typography.h"
#include "core/theme/argb_color.h"
#include "core/theme/veska_colors.h"

namespace tessaly::core {
namespace {

using argb_color::kWhite;

// The style is taken by value, so the text theme it came from stays unchanged.
AppTextStyle withWeightAndColor(AppTextStyle style, int weight, const QColor& color)
{
    style.weight = weight;
    style.color = color;
    return style;
}

} // namespace

AppComponentThemes AppComponentThemes::build(const Colors& k, const AppTextTheme& text, const FontFunction& font)
{
    // On a light theme the bar is filled with the accent colour, so its text and icons are white.
    // On a dark theme the bar has the background colour and uses the normal text colour.
    const QColor appBarForeground = k.isDark ? k.textPrimary : kWhite;
    // Outlined and text buttons share this style, which sets no colour of its own; filled buttons
    // use the text theme's large label instead.
    const AppTextStyle buttonText =
        font(AppTextStyle{.weight = 500, .size = 14, .height = 1.4, .letterSpacing = 0.05});
    AppTextStyle chipLabel = text.labelMedium;
    chipLabel.color = k.textPrimary;

    // Designated initializers must follow the declaration order of the struct, so a new field has
    // to go in at the matching place. Fields left out keep their defaults, such as a divider
    // thickness of 1 or an input padding of 16. The selection pairs are given by position: the
    // selected colour first, then the unselected one.
    return {
        .appBar = {.background = k.isDark ? k.background : k.accent,
                   .foreground = appBarForeground,
                   .iconColor = appBarForeground,
                   .titleStyle = withWeightAndColor(text.titleLarge, 700, appBarForeground)},
        .bottomNavigation = {.background = k.surface, .selectedItem = k.accent, .unselectedItem = k.textSecondary},
        .card = {.background = k.surface, .radius = 16},
        .inputDecoration = {.fill = k.surface, .outline = k.border, .focusedOutline = k.accent, .hint = k.textSecondary},
        .filledButton = {.background = k.accent, .foreground = kWhite, .paddingHorizontal = 24,
                         .paddingVertical = 16, .radius = kPillRadius, .textStyle = text.labelLarge},
        .outlinedButton = {.foreground = k.accent, .outline = k.accent, .outlineWidth = 1, .paddingHorizontal = 24,
                           .paddingVertical = 16, .radius = kPillRadius, .textStyle = buttonText},
        .textButton = {.foreground = k.accent, .textStyle = buttonText},
        .floatingActionButton = {.background = k.accent, .foreground = kWhite, .elevation = 4,
                                 .radius = kPillRadius},
        .icon = k.textPrimary,
        .divider = k.border,
        .dialog = {.background = k.surface, .radius = 20},
        .bottomSheet = {.background = k.surface, .radius = 20, .topCornersOnly = true},
        .snackBar = {.background = QColor::fromRgba(k.isDark ? 0xFF1E293B : 0xFF0F172A),
                     .contentStyle = font(AppTextStyle{.weight = 500, .size = 13, .color = kWhite}),
                     .closeIcon = kWhite},
        .chip = {.background = k.surface, .selected = withOpacity(k.accent, 0.2), .outline = k.border,
                 .labelStyle = chipLabel},
        .switchThumb = {k.accent, k.textSecondary},
        .switchTrack = {withOpacity(k.accent, 0.5), k.border},
        .checkboxFill = {k.accent, Qt::transparent},
        .checkboxCheck = kWhite,
        .checkboxOutline = k.border,
        .radio = {k.accent, k.textSecondary},
        .slider = {.activeTrack = k.accent, .inactiveTrack = k.border, .thumb = k.accent,
                   .overlay = withOpacity(k.accent, 0.2)},
        .progress = k.accent,
        .progressLinearTrack = k.border,
        .tabBar = {.indicator = k.accent, .selectedLabel = k.accent, .unselectedLabel = k.textSecondary},
    };
}

// At t = 0 the blended colours are this look's, at t = 1 the other's. Sizes, radii and flags are
// the other's from the start, because they come with the copy and are not touched again.
AppComponentThemes AppComponentThemes::lerp(const AppComponentThemes& o, double t) const
{
    AppComponentThemes out = o;
    // The target still holds the other look's colour when it is read and is then overwritten, so a
    // field may be mixed only once. At t = 0.25 a channel going from 0 to 100 becomes 25; a second
    // pass would take that 25 as the goal and give about 6.
    const auto mix = [t](QColor& target, const QColor& from) { target = lerpColor(from, target, t); };
    const auto mixSelection = [&](SelectionColors& target, const SelectionColors& from) {
        mix(target.on, from.on);
        mix(target.off, from.off);
    };
    // Some buttons leave colours unset, as the text button does with its background and outline.
    // Those are mixed as well, so lerpColor also receives invalid colours.
    const auto mixButton = [&](ButtonTheme& target, const ButtonTheme& from) {
        mix(target.background, from.background);
        mix(target.foreground, from.foreground);
        mix(target.outline, from.outline);
    };
    // The fields are listed by hand. A colour added to one of the structs needs its own line here,
    // or it jumps to the other look's value at once instead of fading.
    mix(out.appBar.background, appBar.background);
    mix(out.appBar.foreground, appBar.foreground);
    mix(out.appBar.iconColor, appBar.iconColor);
    mix(out.bottomNavigation.background, bottomNavigation.background);
    mix(out.bottomNavigation.selectedItem, bottomNavigation.selectedItem);
    mix(out.bottomNavigation.unselectedItem, bottomNavigation.unselectedItem);
    mix(out.card.background, card.background);
    mix(out.inputDecoration.fill, inputDecoration.fill);
    mix(out.inputDecoration.outline, inputDecoration.outline);
    mix(out.inputDecoration.focusedOutline, inputDecoration.focusedOutline);
    mix(out.inputDecoration.hint, inputDecoration.hint);
    mixButton(out.filledButton, filledButton);
    mixButton(out.outlinedButton, outlinedButton);
    mixButton(out.textButton, textButton);
    mixButton(out.floatingActionButton, floatingActionButton);
    mix(out.icon, icon);
    mix(out.divider, divider);
    mix(out.dialog.background, dialog.background);
    mix(out.bottomSheet.background, bottomSheet.background);
    mix(out.snackBar.background, snackBar.background);
    mix(out.chip.background, chip.background);
    mix(out.chip.selected, chip.selected);
    mix(out.chip.outline, chip.outline);
    // Both halves of a pair are mixed, each with its own counterpart, whether or not the control
    // is currently selected.
    mixSelection(out.switchThumb, switchThumb);
    mixSelection(out.switchTrack, switchTrack);
    mixSelection(out.checkboxFill, checkboxFill);
    mix(out.checkboxCheck, checkboxCheck);
    mix(out.checkboxOutline, checkboxOutline);
    mixSelection(out.radio, radio);
    mix(out.slider.activeTrack, slider.activeTrack);
    mix(out.slider.inactiveTrack, slider.inactiveTrack);
    mix(out.slider.thumb, slider.thumb);
    mix(out.slider.overlay, slider.overlay);
    mix(out.progress, progress);
    mix(out.progressLinearTrack, progressLinearTrack);
    mix(out.tabBar.indicator, tabBar.indicator);
    mix(out.tabBar.selectedLabel, tabBar.selectedLabel);
    mix(out.tabBar.unselectedLabel, tabBar.unselectedLabel);
    return out;
}

} // namespace tessaly::core
