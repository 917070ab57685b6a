# Files of this flow: qt_target_qml_sources(tessaly_features_auth QML_FILES ...)
# for its screens, target_sources(tessaly_features_auth PRIVATE ...) for its C++.
qt_target_qml_sources(tessaly_features_auth QML_FILES
  screens/DesktopSsoScreen.qml
  screens/SsoCallbackScreen.qml
  screens/SsoAccountConfirmation.qml
  screens/QrLoginScreen.qml)

target_sources(tessaly_features_auth PRIVATE
  logic/desktop_sso_controller.cpp logic/desktop_sso_controller.h
  logic/desktop_sso_loopback.cpp logic/desktop_sso_loopback.h
  logic/desktop_sso_session.cpp logic/desktop_sso_session.h
  logic/sso_account_question.cpp logic/sso_account_question.h
  logic/sso_callback_controller.cpp logic/sso_callback_controller.h)
# The generated QML type registration names controller headers without their folder.
target_include_directories(tessaly_features_auth PRIVATE ${CMAKE_CURRENT_LIST_DIR}/logic)
