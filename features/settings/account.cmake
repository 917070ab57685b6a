# Files of the account screens (change password, delete account).
qt_target_qml_sources(tessaly_features_settings QML_FILES
  screens/AccountPasswordField.qml
  screens/AccountScreenBar.qml
  screens/ChangePasswordScreen.qml
  screens/DeleteAccountScreen.qml)
target_sources(tessaly_features_settings PRIVATE
  logic/account_deletion_settings.cpp logic/account_deletion_settings.h
  logic/account_screen_controller.cpp logic/account_screen_controller.h
  logic/change_password_controller.cpp logic/change_password_controller.h
  logic/change_password_policy.cpp logic/change_password_policy.h
  logic/delete_account_controller.cpp logic/delete_account_controller.h
  logic/password_auth.cpp logic/password_auth.h)
# The controllers show their messages in the widgets' snack bar host.
target_link_libraries(tessaly_features_settings PUBLIC Qt6::Gui tessaly_shared_widgets)
# The generated QML type registration names the controllers' headers by file name.
target_include_directories(tessaly_features_settings PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/logic")
