# Files of the own profile screen: the hub, the settings page and the pane
# of the desktop settings dashboard.
qt_target_qml_sources(tessaly_features_profile QML_FILES
  screens/ProfileHeader.qml
  screens/ProfileLogoutDialog.qml
  screens/ProfileQuickSettings.qml
  screens/ProfileScreen.qml)
target_sources(tessaly_features_profile PRIVATE
  screens/own_profile_controller.cpp screens/own_profile_controller.h
  screens/own_profile_source.cpp screens/own_profile_source.h
  screens/own_profile_view.cpp screens/own_profile_view.h)
# It follows the session state, the user and the own profile's revision.
target_link_libraries(tessaly_features_profile PUBLIC tessaly_core_providers tessaly_platform_state)
