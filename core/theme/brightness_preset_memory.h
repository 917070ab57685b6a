#pragma once

#include "core/theme/veska_theme_preset.h"

#include <optional>

namespace tessaly::core {

// The last preset chosen for each brightness; a preset only ever sits in
// the slot of its own brightness.
class BrightnessPresetMemory {
public:
    static BrightnessPresetMemory fromStoredIds(const std::optional<QString>& darkId,
                                                const std::optional<QString>& lightId);

    void remember(const VeskaThemePreset& preset);
    const std::optional<VeskaThemePreset>& lastDark() const { return lastDark_; }
    const std::optional<VeskaThemePreset>& lastLight() const { return lastLight_; }
    const std::optional<VeskaThemePreset>& lastFor(Brightness brightness) const;

private:
    std::optional<VeskaThemePreset> lastDark_;
    std::optional<VeskaThemePreset> lastLight_;
};

} // namespace tessaly::core
