# The update prompt, the connection status banner and the in-app notification banner.
qt_target_qml_sources(tessaly_features_home QML_FILES
  overlays/AppUpdateActionButton.qml
  overlays/AppUpdateCard.qml
  overlays/AppUpdateMandatoryModal.qml
  overlays/AppUpdatePromptOverlay.qml
  overlays/ConnectionStatusBannerWrapper.qml
  overlays/CryptoStoreLossDialog.qml
  overlays/InAppNotificationListener.qml
  overlays/NewDeviceAlertDialog.qml
  overlays/OwnIdentityAlertDialog.qml
  overlays/SecurityAlertDialog.qml
  overlays/SecurityAlertHeading.qml)
target_sources(tessaly_features_home PRIVATE
  overlays/app_update_prompt_controller.cpp overlays/app_update_prompt_controller.h
  overlays/connection_status_banner_controller.cpp overlays/connection_status_banner_controller.h
  overlays/crypto_store_loss_alert_controller.cpp overlays/crypto_store_loss_alert_controller.h
  overlays/in_app_notification_banner_controller.cpp overlays/in_app_notification_banner_controller.h
  overlays/new_device_alert_controller.cpp overlays/new_device_alert_controller.h
  overlays/own_identity_alert_controller.cpp overlays/own_identity_alert_controller.h)
# The prompt holds back during a call.
target_link_libraries(tessaly_features_home PUBLIC tessaly_core_voip)
# The new-device and own identity alerts come from the security alert service.
target_link_libraries(tessaly_features_home PUBLIC tessaly_core_security)
# The generated QML type registration names the controllers' headers by file name.
target_include_directories(tessaly_features_home PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/overlays")
