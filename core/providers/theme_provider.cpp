/*
 * Defines the two theme providers. Each factory builds its notifier, whose constructor reads the
 * preferences, so creating one already loads its stored value.
 */
#include "core/providers/theme_provider.h"

namespace tessaly::core {

const platform::Provider<ThemePresetNotifier> themePresetProvider{
    QStringLiteral("themePreset"), [](platform::ProviderContainer&) { return std::make_unique<ThemePresetNotifier>(); }};
const platform::Provider<ThemeModeNotifier> themeModeProvider{
    QStringLiteral("themeMode"), [](platform::ProviderContainer&) { return std::make_unique<ThemeModeNotifier>(); }};

} // namespace tessaly::core
