#pragma once

#include "core/providers/theme_mode_notifier.h"
#include "core/theme/veska_theme_preset.h"
#include "platform/state/provider_container.h"

#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace tessaly::features::settings {

// The theme choices the appearance page and the theme store share. Each
// step shows at once; the stores are written without waiting.
class ThemeChoice {
public:
    explicit ThemeChoice(platform::ProviderContainer& providers) : providers_(providers) {}

    // The preset, the mode of its brightness and the accent closest to its primary colour.
    void applyPreset(const core::VeskaThemePreset& preset) const;
    // The mode; then the last preset of that brightness, or the first one of
    // the catalogue unless the current preset already has it.
    void applyBrightness(core::ThemeMode mode, core::Brightness brightness) const;

    // Calls back on every change of the preset, the mode or the appearance settings.
    [[nodiscard]] std::vector<platform::Subscription> listen(const std::function<void()>& onChange) const;

    core::VeskaThemePreset currentPreset() const;
    core::ThemeMode currentMode() const;

    // A preset's colours and names as the views draw them.
    static QVariantMap presetView(const core::VeskaThemePreset& preset);
    static QVariantList presetViews(const QList<core::VeskaThemePreset>& presets);

private:
    void choosePresetWithAccent(const core::VeskaThemePreset& preset) const;

    platform::ProviderContainer& providers_;
};

} // namespace tessaly::features::settings
