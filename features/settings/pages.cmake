# Files of the general, help, login history and home-screen shortcut pages.
qt_target_qml_sources(tessaly_features_settings QML_FILES
  screens/FeedbackDialog.qml
  screens/GeneralSettingsScreen.qml
  screens/HelpSupportScreen.qml
  screens/LoginHistoryScreen.qml
  screens/SettingsPageRow.qml
  screens/WidgetSetupScreen.qml)
target_sources(tessaly_features_settings PRIVATE
  logic/help_support_controller.cpp logic/help_support_controller.h)
