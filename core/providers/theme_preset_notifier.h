#pragma once

#include "core/theme/brightness_preset_memory.h"
#include "platform/state/observable.h"

#include <QCoroTask>

namespace tessaly::core {

// The selected preset, kept in the preferences; starts with the first
// catalogue preset and loads the stored one at once.
class ThemePresetNotifier : public platform::ObservableValue<VeskaThemePreset> {
public:
    explicit ThemePresetNotifier(QObject* parent = nullptr);

    // Listeners see the new preset before anything is written.
    QCoro::Task<void> setPreset(VeskaThemePreset preset);
    std::optional<VeskaThemePreset> lastPresetFor(Brightness brightness) const;

private:
    void loadPreset();

    BrightnessPresetMemory memory_;
};

} // namespace tessaly::core
