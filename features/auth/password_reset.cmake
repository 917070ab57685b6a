# Files of this flow: qt_target_qml_sources(tessaly_features_auth QML_FILES ...)
# for its screens, target_sources(tessaly_features_auth PRIVATE ...) for its C++.
qt_target_qml_sources(tessaly_features_auth QML_FILES
  screens/ForgotPasswordScreen.qml
  screens/VerifyAccountScreen.qml)
target_sources(tessaly_features_auth PRIVATE
  logic/forgot_password_controller.cpp logic/forgot_password_controller.h
  logic/password_reset_client.cpp logic/password_reset_client.h
  logic/password_reset_state.cpp logic/password_reset_state.h
  logic/verify_account_controller.cpp logic/verify_account_controller.h)
