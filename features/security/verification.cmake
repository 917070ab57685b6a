# Device verification: the screen phases, the device list, the emoji
# verification screen (which runs the QR code method too), the QR
# verification screen, the verification QR code and the camera scanner, with
# the pieces the verification pages share.
qt_target_qml_sources(tessaly_features_security QML_FILES
  screens/DeviceVerificationEmojiScreen.qml
  screens/DeviceVerificationQrScreen.qml
  screens/DeviceVerificationScreen.qml
  widgets/DeviceVerificationCard.qml
  widgets/EmojiTilePanel.qml
  widgets/VerificationActionButton.qml
  widgets/VerificationStatusView.qml
  widgets/VerificationText.qml
  widgets/MatrixVerificationQrScanner.qml
  widgets/MatrixVerificationQrView.qml)
target_sources(tessaly_features_security PRIVATE
  models/device_icons.cpp models/device_icons.h
  models/verification_screen_phase.cpp models/verification_screen_phase.h
  screens/device_verification_emoji_controller.cpp screens/device_verification_emoji_controller.h
  screens/device_verification_list_controller.cpp screens/device_verification_list_controller.h
  screens/device_verification_qr_controller.cpp screens/device_verification_qr_controller.h
  widgets/verification_qr_code.cpp widgets/verification_qr_code.h
  widgets/verification_qr_scanner_controller.cpp widgets/verification_qr_scanner_controller.h)
target_link_libraries(tessaly_features_security PUBLIC tessaly_platform_ui Qt6::Multimedia)
# The generated QML type registration names the controllers' headers by file name.
target_include_directories(tessaly_features_security PRIVATE
  "${CMAKE_CURRENT_SOURCE_DIR}/screens" "${CMAKE_CURRENT_SOURCE_DIR}/widgets")
