# Files of this flow: qt_target_qml_sources(tessaly_features_auth QML_FILES ...)
# for its screens, target_sources(tessaly_features_auth PRIVATE ...) for its C++.
qt_target_qml_sources(tessaly_features_auth QML_FILES
  screens/LoginScreen.qml
  screens/LoginTextField.qml
  screens/LoginTabSwitch.qml
  screens/LoginSsoCard.qml
  screens/LoginSsoBlock.qml
  screens/LoginHomeserverSettings.qml
  screens/LoginNoticeBox.qml
  screens/LoginLinkText.qml
  screens/LoginHelpCenter.qml)
target_sources(tessaly_features_auth PRIVATE
  logic/login_homeserver.cpp logic/login_homeserver.h
  screens/login_homeserver_choice.cpp screens/login_homeserver_choice.h
  screens/login_controller.cpp screens/login_controller.h)
# The QML type registration includes the controllers' headers by file name.
target_include_directories(tessaly_features_auth PRIVATE "${CMAKE_CURRENT_LIST_DIR}/screens")
