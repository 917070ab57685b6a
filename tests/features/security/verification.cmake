# The verification phases, device icons, the QR code, its decoding and the scanner's rules.
tessaly_add_test(security_verification_widget_tests GUI
  SOURCES security/verification_widgets_test.cpp
  LIBS tessaly_features_security tessaly_shared_widgets Qt6::Test)
