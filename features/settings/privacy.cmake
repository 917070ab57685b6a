# Files of the privacy and the chat preferences pages, which share the
# read-receipt switch.
qt_target_qml_sources(tessaly_features_settings QML_FILES
  screens/PreferenceSection.qml
  screens/PreferenceSwitchRow.qml
  screens/PreferencesSettingsScreen.qml
  screens/PrivacySettingsScreen.qml
  screens/SettingsEntryRow.qml
  screens/SettingsRow.qml)
target_sources(tessaly_features_settings PRIVATE
  logic/chat_preferences_controller.cpp logic/chat_preferences_controller.h
  logic/privacy_settings_controller.cpp logic/privacy_settings_controller.h
  logic/read_receipt_setting.cpp logic/read_receipt_setting.h)
