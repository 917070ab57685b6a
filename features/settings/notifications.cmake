# Files of the notification and sound page with its test tools.
qt_target_qml_sources(tessaly_features_settings QML_FILES
  screens/NotificationSettingsScreen.qml
  screens/PusherCheckDialog.qml
  screens/SoundPickerSheet.qml)
target_sources(tessaly_features_settings PRIVATE
  logic/notification_settings_controller.cpp logic/notification_settings_controller.h
  logic/notification_test_tools.cpp)
# The bubble test addresses the first room of the room list.
target_link_libraries(tessaly_features_settings PUBLIC tessaly_core_notifications tessaly_core_rooms tessaly_platform_ui)
