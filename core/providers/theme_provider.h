/*
 * Declares the shared providers through which other code reaches the theme preset and theme mode
 * notifiers.
 */
#pragma once

#include "core/providers/theme_mode_notifier.h"
#include "core/providers/theme_preset_notifier.h"
#include "platform/state/provider_container.h"

namespace tessaly::core {

extern const platform::Provider<ThemePresetNotifier> themePresetProvider;
extern const platform::Provider<ThemeModeNotifier> themeModeProvider;

} // namespace tessaly::core
