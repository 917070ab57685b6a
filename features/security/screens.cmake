# The encryption screens: status, cross-signing bootstrap and the recovery key
# setup, restore and display.
qt_target_qml_sources(tessaly_features_security QML_FILES
  screens/BootstrapCrossSigningScreen.qml
  screens/E2EESetupScreen.qml
  screens/RecoveryKeyDisplayScreen.qml
  screens/RecoveryKeyRestoreScreen.qml
  screens/RecoveryKeySetupScreen.qml
  widgets/RecoveryKeyText.qml
  widgets/SecurityDialog.qml
  widgets/RestoreActionButton.qml
  widgets/RestoreResetLink.qml
  widgets/RestoreTabHeader.qml
  widgets/SecurityHeading.qml
  widgets/SecurityHeroIcon.qml
  widgets/SecurityPasswordDialog.qml
  widgets/SecurityPasswordField.qml
  widgets/SecuritySetupCard.qml)
target_sources(tessaly_features_security PRIVATE
  models/other_device_list.cpp models/other_device_list.h
  models/recovery_key_setup_failure.cpp models/recovery_key_setup_failure.h
  screens/bootstrap_cross_signing_controller.cpp screens/bootstrap_cross_signing_controller.h
  screens/e2ee_status_controller.cpp screens/e2ee_status_controller.h
  screens/recovery_key_display_controller.cpp screens/recovery_key_display_controller.h
  screens/recovery_key_restore_controller.cpp screens/recovery_key_restore_controller.h
  screens/recovery_key_setup_controller.cpp screens/recovery_key_setup_controller.h
  screens/security_screen_controller.cpp screens/security_screen_controller.h)
