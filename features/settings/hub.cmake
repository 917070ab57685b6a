# Files of the settings hub and the own account identity its header shows.
qt_target_qml_sources(tessaly_features_settings QML_FILES
  screens/HubAccountHeader.qml
  screens/HubDeveloperGroup.qml
  screens/HubEntry.qml
  screens/HubGroup.qml
  screens/HubLogoutFlow.qml
  screens/HubRouteEntry.qml
  screens/SettingsScreen.qml)
target_sources(tessaly_features_settings PRIVATE
  logic/own_account_identity.cpp logic/own_account_identity.h
  logic/settings_hub_controller.cpp logic/settings_hub_controller.h
  logic/settings_hub_texts.cpp logic/settings_hub_texts.h)
# The header reads the peer identities of the room and people data.
target_link_libraries(tessaly_features_settings PUBLIC tessaly_core_rooms)
