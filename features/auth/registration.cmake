# Registration and the advanced Matrix sign-in.
qt_target_qml_sources(tessaly_features_auth QML_FILES
  screens/RegisterScreen.qml
  screens/RegistrationDecisionCard.qml
  screens/AuthFormField.qml
  screens/MatrixLoginScreen.qml)

target_sources(tessaly_features_auth PRIVATE
  logic/auth_settings.cpp logic/auth_settings.h
  logic/homeserver_address.cpp logic/homeserver_address.h
  logic/registration_flow_policy.cpp logic/registration_flow_policy.h
  logic/registration_uia_hint.cpp logic/registration_uia_hint.h
  logic/web_pages.cpp logic/web_pages.h
  screens/auth_form_controller.cpp screens/auth_form_controller.h
  screens/register_controller.cpp screens/register_controller.h
  screens/matrix_login_controller.cpp screens/matrix_login_controller.h)

# The QML type registration includes the controllers' headers by file name.
target_include_directories(tessaly_features_auth PRIVATE
  "${CMAKE_CURRENT_SOURCE_DIR}/screens" "${CMAKE_CURRENT_SOURCE_DIR}/logic")
