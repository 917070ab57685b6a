tessaly_add_test(features_qr_tests
  SOURCES
    # What a scanned text names: a user, a sign-in request or nothing.
    qr/qr_scan_rules_test.cpp
  LIBS tessaly_features_qr)

tessaly_add_test(features_qr_gui_tests GUI
  SOURCES
    # The scanner screen over a stand-in camera and the picture file path.
    qr/qr_scanner_screen_test.cpp
    qr/qr_scanner_scene.h
    # The own QR code as drawn, read back by ZXingReader and zbarimg and by
    # the scanner from a picture file.
    qr/own_qr_code_read_back_test.cpp
    # The app outliving the pool thread that decoded a code.
    qr/qr_decoding_thread_test.cpp
  LIBS app tessaly_test_qml Qt6::Test tessaly_features_qr tessaly_shared_widgets
    tessaly_features_profile tessaly_test_process)
