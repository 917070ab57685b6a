# Files of the translation settings page and its device-wide record.
qt_target_qml_sources(tessaly_features_settings QML_FILES
  screens/CaptionedCard.qml
  screens/SwitchSettingRow.qml
  screens/TranslationLanguageSheet.qml
  screens/TranslationSettingsScreen.qml)
target_sources(tessaly_features_settings PRIVATE
  models/translation_config.cpp models/translation_config.h
  logic/translation_settings_controller.cpp logic/translation_settings_controller.h
  logic/translation_settings_notifier.cpp logic/translation_settings_notifier.h)
