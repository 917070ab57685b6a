#pragma once

#include "core/theme/veska_theme_preset.h"

#include <optional>

namespace tessaly::core {

struct ThemePair {
    VeskaThemePreset light;
    VeskaThemePreset dark;
    bool operator==(const ThemePair&) const = default;
};

// The selected preset supplies the theme of its own brightness; the other
// one is the preset last chosen for the opposite brightness, or else the
// selected preset's counterpart.
ThemePair applyThemeRule(const VeskaThemePreset& selected, const std::optional<VeskaThemePreset>& lastOpposite,
                         const VeskaThemePreset& counterpart);

} // namespace tessaly::core
