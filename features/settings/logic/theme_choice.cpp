/*
 * Turns a theme choice into writes to the preset, mode and appearance providers, each started
 * without waiting. applyPreset derives the mode from the preset, while applyBrightness goes the
 * other way and looks for a preset that fits the brightness. Both also set the accent whenever
 * they set a preset. listen watches the same three providers, so a single choice can call a
 * listener more than once.
 */
#include "features/settings/logic/theme_choice.h"

#include "core/providers/appearance_settings_provider.h"
#include "core/providers/theme_provider.h"
#include "core/services/guarded_zone.h"
#include "core/theme/accent_color_matcher.h"

namespace tessaly::features::settings {

void ThemeChoice::applyPreset(const core::VeskaThemePreset& preset) const
{
    core::spawn(providers_.read(core::themePresetProvider).setPreset(preset));
    core::spawn(providers_.read(core::themeModeProvider)
                    .setThemeMode(preset.isDark() ? core::ThemeMode::dark : core::ThemeMode::light));
    core::spawn(providers_.read(core::appearanceSettingsProvider)
                    .setAccentColor(core::AccentColorMatcher::closestIndex(preset.primary)));
}

// The two arguments do separate work: the mode is stored exactly as given, and the brightness
// alone decides which preset follows.
void ThemeChoice::applyBrightness(core::ThemeMode mode, core::Brightness brightness) const
{
    core::spawn(providers_.read(core::themeModeProvider).setThemeMode(mode));
    const auto& presets = providers_.read(core::themePresetProvider);
    // A remembered preset is applied even if the current one already has this brightness, and its
    // closest accent then replaces the accent in use.
    if (const std::optional<core::VeskaThemePreset> last = presets.lastPresetFor(brightness)) {
        choosePresetWithAccent(*last);
        return;
    }
    // Reached only with no remembered preset. If dark is asked for and a dark preset is current,
    // the preset and the accent both stay and only the mode has been written.
    if (presets.value().brightness == brightness)
        return;
    const QList<core::VeskaThemePreset> ofBrightness = brightness == core::Brightness::dark
                                                           ? core::VeskaThemePreset::darkPresets()
                                                           : core::VeskaThemePreset::lightPresets();
    // first() needs a list with entries; with an empty one, the mode change stands alone.
    if (!ofBrightness.isEmpty())
        choosePresetWithAccent(ofBrightness.first());
}

// Leaves the mode out, unlike applyPreset: applyBrightness has already stored the mode it was
// given, and applyPreset would overwrite it with one derived from the preset.
void ThemeChoice::choosePresetWithAccent(const core::VeskaThemePreset& preset) const
{
    core::spawn(providers_.read(core::themePresetProvider).setPreset(preset));
    core::spawn(providers_.read(core::appearanceSettingsProvider)
                    .setAccentColor(core::AccentColorMatcher::closestIndex(preset.primary)));
}

// The caller receives ownership of the subscriptions. Each lambda holds its own copy of onChange,
// so the function passed in need not outlive this call; the new value is not passed on, and
// listeners read what they need again.
std::vector<platform::Subscription> ThemeChoice::listen(const std::function<void()>& onChange) const
{
    std::vector<platform::Subscription> subscriptions;
    subscriptions.push_back(providers_.listen(core::themePresetProvider, [onChange](auto&) { onChange(); }));
    subscriptions.push_back(providers_.listen(core::themeModeProvider, [onChange](auto&) { onChange(); }));
    subscriptions.push_back(providers_.listen(core::appearanceSettingsProvider, [onChange](auto&) { onChange(); }));
    return subscriptions;
}

core::VeskaThemePreset ThemeChoice::currentPreset() const
{
    return providers_.read(core::themePresetProvider).value();
}

core::ThemeMode ThemeChoice::currentMode() const
{
    return providers_.read(core::themeModeProvider).value();
}

QVariantMap ThemeChoice::presetView(const core::VeskaThemePreset& preset)
{
    // value() falls back instead of reading out of range. A preset without gradient colours gets
    // its primary at both ends, and one with a single colour gets that colour twice, so the views
    // have two ends to draw in either case.
    const QColor first = preset.gradient.value(0, preset.primary);
    return {{QStringLiteral("id"), preset.id},
            {QStringLiteral("nameVi"), preset.nameVi},
            {QStringLiteral("emoji"), preset.emoji},
            {QStringLiteral("dark"), preset.isDark()},
            {QStringLiteral("primary"), preset.primary},
            {QStringLiteral("secondary"), preset.secondary},
            {QStringLiteral("background"), preset.background},
            {QStringLiteral("surface"), preset.surface},
            {QStringLiteral("textPrimary"), preset.textPrimary},
            {QStringLiteral("textSecondary"), preset.textSecondary},
            {QStringLiteral("tint"), preset.accentSurface},
            {QStringLiteral("gradientFrom"), first},
            {QStringLiteral("gradientTo"), preset.gradient.value(1, first)}};
}

QVariantList ThemeChoice::presetViews(const QList<core::VeskaThemePreset>& presets)
{
    QVariantList views;
    for (const core::VeskaThemePreset& preset : presets)
        views.append(presetView(preset));
    return views;
}

} // namespace tessaly::features::settings
