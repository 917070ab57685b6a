# Files of the appearance pages: appearance and fonts, the theme store and the language.
qt_target_qml_sources(tessaly_features_settings QML_FILES
  screens/AppearanceBand.qml
  screens/AppearanceBlurLayer.qml
  screens/AppearanceCard.qml
  screens/AppearanceChoiceTile.qml
  screens/AppearanceHeading.qml
  screens/AppearancePresetStrip.qml
  screens/AppearancePreviewCard.qml
  screens/AppearanceSettingsScreen.qml
  screens/AppearanceSwitchTile.qml
  screens/AppearanceTextButton.qml
  screens/AppearanceWallpaperSection.qml
  screens/BrightnessColors.qml
  screens/LanguageSettingsScreen.qml
  screens/ThemeStoreScreen.qml
  screens/ThemeStoreSection.qml)
target_sources(tessaly_features_settings PRIVATE
  logic/appearance_settings_controller.cpp logic/appearance_settings_controller.h
  logic/appearance_wallpaper_picking.cpp
  logic/theme_choice.cpp logic/theme_choice.h
  logic/theme_store_controller.cpp logic/theme_store_controller.h)
# The own wallpaper is decoded bounded and kept as JPEG, off the UI thread.
find_package(Qt6 REQUIRED COMPONENTS Concurrent)
target_link_libraries(tessaly_features_settings PUBLIC tessaly_core_media tessaly_core_theme Qt6::Concurrent)
