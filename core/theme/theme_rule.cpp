/*
 * Sorts a chosen preset and its opposite into the light and dark slots.
 */
#include "core/theme/theme_rule.h"

namespace tessaly::core {

ThemePair applyThemeRule(const VeskaThemePreset& selected, const std::optional<VeskaThemePreset>& lastOpposite,
                         const VeskaThemePreset& counterpart)
{
    // Its brightness is not checked; callers must pass presets of the opposite one.
    const VeskaThemePreset other = lastOpposite.value_or(counterpart);
    if (!selected.isDark())
        return {.light = selected, .dark = other};
    return {.light = other, .dark = selected};
}

} // namespace tessaly::core
