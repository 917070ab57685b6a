#pragma once

#include "core/theme/veska_theme_preset.h"

namespace tessaly::core {

// Pairs a preset with the preset of the other brightness whose primary is
// nearest the same accent colour option.
class PresetBrightnessPairing {
public:
    // The preset itself when no preset has the other brightness.
    static VeskaThemePreset counterpartOf(const VeskaThemePreset& preset);
};

} // namespace tessaly::core
