/*
 * Finds a preset's partner in the opposite brightness by comparing accent indexes.
 */
#include "core/theme/preset_brightness_pairing.h"

#include "core/theme/accent_color_matcher.h"

namespace tessaly::core {

VeskaThemePreset PresetBrightnessPairing::counterpartOf(const VeskaThemePreset& preset)
{
    const QList<VeskaThemePreset> others =
        preset.isDark() ? VeskaThemePreset::lightPresets() : VeskaThemePreset::darkPresets();
    if (others.isEmpty())
        return preset;
    const int accent = AccentColorMatcher::closestIndex(preset.primary);
    // Catalogue order breaks ties; without a match the first preset of the other brightness is
    // used, however different its colour.
    for (const VeskaThemePreset& other : others) {
        if (AccentColorMatcher::closestIndex(other.primary) == accent)
            return other;
    }
    return others.first();
}

} // namespace tessaly::core
