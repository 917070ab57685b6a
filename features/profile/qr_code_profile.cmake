# Files of the own QR code profile screen.
qt_target_qml_sources(tessaly_features_profile QML_FILES
  screens/QrCodeProfileScreen.qml
  screens/QrKindSegment.qml
  screens/QrRoundAction.qml)
target_sources(tessaly_features_profile PRIVATE
  models/qr_profile_payload.cpp models/qr_profile_payload.h
  screens/qr_code_profile_controller.cpp screens/qr_code_profile_controller.h)
