# Files of the activity status screen.
qt_target_qml_sources(tessaly_features_profile QML_FILES
  screens/ActivityStatusScreen.qml)
target_sources(tessaly_features_profile PRIVATE
  screens/activity_status_controller.cpp screens/activity_status_controller.h
  screens/activity_status_source.cpp screens/activity_status_source.h)
