#include "core/theme/theme_rule.h"

namespace tessaly::core {

ThemePair applyThemeRule(const ThemePresetRef& selected, const std::optional<ThemePresetRef>& lastOpposite,
                         const ThemePresetRef& counterpart)
{
    const ThemePresetRef other = lastOpposite.value_or(counterpart);
    if (selected.brightness == Brightness::light)
        return {.light = selected, .dark = other};
    return {.light = other, .dark = selected};
}

} // namespace tessaly::core
