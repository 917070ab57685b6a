#pragma once

#include <QString>
#include <optional>

namespace tessaly::core {

enum class Brightness { light, dark };

struct ThemePresetRef {
    QString id;
    Brightness brightness = Brightness::light;
    bool operator==(const ThemePresetRef&) const = default;
};

struct ThemePair {
    ThemePresetRef light;
    ThemePresetRef dark;
    bool operator==(const ThemePair&) const = default;
};

// The selected preset supplies the theme of its own brightness; the other
// one is the preset last chosen for the opposite brightness, or else the
// selected preset's counterpart.
ThemePair applyThemeRule(const ThemePresetRef& selected, const std::optional<ThemePresetRef>& lastOpposite,
                         const ThemePresetRef& counterpart);

} // namespace tessaly::core
