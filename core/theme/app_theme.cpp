/*
 * Assembles the complete theme record from a brightness, an optional preset and optional settings,
 * and blends two records. The public constructors all lead to one build step, which picks the
 * font, the accent and the base colours first and then passes them to the text theme, the colour
 * extension and the component looks, so that these agree with each other. Building also changes
 * shared state, because it sets the current font of the typography class. Blending hands the
 * extension and the components to their own lerp methods.
 */
#include "core/theme/app_theme.h"

#include "core/theme/appearance_settings.h"
#include "core/theme/argb_color.h"

namespace tessaly::core {
namespace {

using argb_color::c;

const QColor kDefaultAccent = c(0xFF006AFD);
using argb_color::kWhite;

// The colours that depend on preset or brightness. The accent is not among them, as it also
// depends on the settings.
struct ResolvedColors {
    QColor secondary, background, surface, textPrimary, textSecondary, border;
};

// A preset wins over the flag: its colours are taken as they are, and the flag only chooses
// between the two built-in sets when there is no preset.
ResolvedColors resolve(bool dark, const VeskaThemePreset* preset)
{
    if (preset) {
        return {preset->secondary,   preset->background,    preset->surface,
                preset->textPrimary, preset->textSecondary, preset->border};
    }
    if (dark)
        return {c(0xFF005AE0), c(0xFF112117), c(0xFF1C2E24), c(0xFFFFFFFF), c(0xFF9DB8A8), c(0xFF3C5345)};
    return {c(0xFF005AE0), c(0xFFFFFFFF), c(0xFFFFFFFF), c(0xFF1E293B), c(0xFF64748B), c(0xFFE2E8F0)};
}

// Works on its own copy and overwrites the colour of the twelve listed styles. A style added to
// the text theme must be added to this list, or it keeps the colour it came with.
AppTextTheme colored(AppTextTheme theme, const QColor& color)
{
    for (AppTextStyle* s : {&theme.headlineLarge, &theme.headlineMedium, &theme.headlineSmall, &theme.titleLarge,
                            &theme.titleMedium, &theme.titleSmall, &theme.bodyLarge, &theme.bodyMedium,
                            &theme.bodySmall, &theme.labelLarge, &theme.labelMedium, &theme.labelSmall})
        s->color = color;
    return theme;
}

} // namespace

AppThemeData AppTheme::light() { return build(Brightness::light, nullptr, nullptr); }
AppThemeData AppTheme::dark() { return build(Brightness::dark, nullptr, nullptr); }

AppThemeData AppTheme::fromPreset(const VeskaThemePreset& preset, const AppearanceSettings& settings)
{
    // The brightness is the preset's own, so the settings cannot turn a light preset dark.
    return build(preset.brightness, &preset, &settings);
}

AppThemeData AppTheme::build(Brightness brightness, const VeskaThemePreset* preset,
                             const AppearanceSettings* settings)
{
    const bool dark = brightness == Brightness::dark;
    // Without settings the first available option is used, so that list must not be empty.
    const AppFontOption& fontOption = settings ? settings->currentFontOption() : availableFontOptions().first();
    const FontFunction font = fontOption.fontFunction();
    // This happens on every build, also for the plain light and dark themes, so the static text
    // styles carry the font of whichever theme was built last.
    AppTypography::setCurrentFont(font);

    // The user's accent needs both settings and preset, because it is looked up for that preset;
    // otherwise the built-in one applies.
    const QColor accent = settings && preset ? settings->accentColorFor(*preset) : kDefaultAccent;
    const ResolvedColors k = resolve(dark, preset);
    const AppTextTheme textTheme = colored(AppTypography::createTextTheme(font), k.textPrimary);

    // With a preset, the extension gets the same resolved colours and accent as the rest of the
    // theme. Without one, it is one of two fixed sets.
    const VeskaColors extension = preset ? VeskaColors::fromPreset({.accentSurface = preset->accentSurface,
                                                                    .background = k.background,
                                                                    .border = k.border,
                                                                    .isDark = dark,
                                                                    .primary = accent,
                                                                    .secondary = k.secondary,
                                                                    .surface = k.surface,
                                                                    .textPrimary = k.textPrimary,
                                                                    .textSecondary = k.textSecondary})
                                         : (dark ? VeskaColors::dark() : VeskaColors::light());

    // The error colour is read from the extension, which therefore has to be built before this.
    // Calling the font function without a style yields an otherwise inheriting style, from which
    // only the family is taken; if it names none, the family is an empty string.
    return {.brightness = brightness,
            .colorScheme = {.primary = accent,
                            .onPrimary = kWhite,
                            .secondary = k.secondary,
                            .onSecondary = kWhite,
                            .error = extension.error,
                            .onError = kWhite,
                            .surface = k.surface,
                            .onSurface = k.textPrimary},
            .primaryColor = accent,
            .scaffoldBackground = k.background,
            .fontFamily = font(std::nullopt).family.value_or(QString()),
            .fontFallback = fontFallbackFamilies(),
            .textTheme = textTheme,
            .extension = extension,
            .components = AppComponentThemes::build({.isDark = dark,
                                                     .accent = accent,
                                                     .background = k.background,
                                                     .surface = k.surface,
                                                     .textPrimary = k.textPrimary,
                                                     .textSecondary = k.textSecondary,
                                                     .border = k.border},
                                                    textTheme, font)};
}

AppThemeData AppThemeData::lerp(const AppThemeData& o, double t) const
{
    // Brightness, fonts and text theme come with this copy, so isDark() already answers for the
    // other theme at t = 0, while the colours set below still start from this one.
    AppThemeData out = o;
    const auto mix = [t](const QColor& a, const QColor& b) { return lerpColor(a, b, t); };
    // Filled by position, so the order must stay that of the members of AppColorScheme. Two
    // swapped lines would still compile and give wrong colours.
    out.colorScheme = {mix(colorScheme.primary, o.colorScheme.primary),
                       mix(colorScheme.onPrimary, o.colorScheme.onPrimary),
                       mix(colorScheme.secondary, o.colorScheme.secondary),
                       mix(colorScheme.onSecondary, o.colorScheme.onSecondary),
                       mix(colorScheme.error, o.colorScheme.error),
                       mix(colorScheme.onError, o.colorScheme.onError),
                       mix(colorScheme.surface, o.colorScheme.surface),
                       mix(colorScheme.onSurface, o.colorScheme.onSurface)};
    out.primaryColor = mix(primaryColor, o.primaryColor);
    out.scaffoldBackground = mix(scaffoldBackground, o.scaffoldBackground);
    out.extension = extension.lerp(o.extension, t);
    out.components = components.lerp(o.components, t);
    return out;
}

} // namespace tessaly::core
