# The app-wide listeners: incoming verification requests with their queue and
# dialog, and the post-login encryption gate with its dialogs.
qt_target_qml_sources(tessaly_features_security QML_FILES
  widgets/EncryptionGateDialog.qml
  widgets/IncomingVerificationDialog.qml
  widgets/SecurityDialogText.qml
  widgets/SecurityListeners.qml
  widgets/SecurityNote.qml)
target_sources(tessaly_features_security PRIVATE
  providers/incoming_verification_queue.cpp providers/incoming_verification_queue.h
  providers/post_login_encryption_gate.cpp providers/post_login_encryption_gate.h
  widgets/encryption_setup_gate_listener.cpp widgets/encryption_setup_gate_listener.h
  widgets/incoming_verification_dialog_controller.cpp widgets/incoming_verification_dialog_controller.h
  widgets/verification_listener.cpp widgets/verification_listener.h)
