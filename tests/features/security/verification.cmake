# The verification phases, device icons, the QR code, its decoding and the scanner's rules.
tessaly_add_test(security_verification_widget_tests GUI
  SOURCES security/verification_widgets_test.cpp
  LIBS tessaly_features_security tessaly_shared_widgets Qt6::Test)

# The QR verification page in the app over the devserver, against another device of ours.
tessaly_add_test(security_qr_screen_tests GUI
  SOURCES
    security/device_verification_qr_screen_test.cpp
    security/security_screen_fixture.h
  LIBS app tessaly_test_qml tessaly_test_homeserver tessaly_test_matrix_clients tessaly_test_process Qt6::Test
    Qt6::Network QCoro6::Network
  LABELS integration)
add_dependencies(security_qr_screen_tests devserver)
# The device list and the emoji verification page in the app over the
# devserver, against matrix-nio and another device of ours.
tessaly_add_test(security_emoji_screen_tests GUI
  SOURCES
    security/device_verification_emoji_screen_test.cpp
    security/security_screen_fixture.h
    security/switchable_relay.h
  LIBS app tessaly_test_qml tessaly_test_homeserver tessaly_test_matrix_clients tessaly_test_process Qt6::Test
    Qt6::Network QCoro6::Network
  LABELS integration)
add_dependencies(security_emoji_screen_tests devserver)
