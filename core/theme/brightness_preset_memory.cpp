/*
 * Rebuilds and updates the remembered dark and light presets, with remember() choosing the slot
 * from the preset itself.
 */
#include "core/theme/brightness_preset_memory.h"

namespace tessaly::core {

BrightnessPresetMemory BrightnessPresetMemory::fromStoredIds(const std::optional<QString>& darkId,
                                                             const std::optional<QString>& lightId)
{
    // Ids that are absent, empty or unknown leave the slots as they are. If both name dark
    // presets, say "forest" then "ocean", the second wins and the light slot stays empty.
    BrightnessPresetMemory memory;
    // A stored id goes to its preset's own slot, whatever key held it.
    for (const auto& id : {darkId, lightId}) {
        if (!id || id->isEmpty())
            continue;
        if (const VeskaThemePreset* preset = VeskaThemePreset::getById(*id))
            memory.remember(*preset);
    }
    return memory;
}

void BrightnessPresetMemory::remember(const VeskaThemePreset& preset)
{
    (preset.isDark() ? lastDark_ : lastLight_) = preset;
}

const std::optional<VeskaThemePreset>& BrightnessPresetMemory::lastFor(Brightness brightness) const
{
    return brightness == Brightness::dark ? lastDark_ : lastLight_;
}

} // namespace tessaly::core
