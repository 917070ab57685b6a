# The liveness check over the desktop media engine: its test camera showing a
# picture, and this machine's missing camera.
tessaly_add_test(features_ai_liveness_camera_tests GUI
  SOURCES ai/liveness_desktop_camera_view_test.cpp ai/liveness_screen_fixture.h
  LIBS app tessaly_test_qml tessaly_test_webrtc tessaly_test_webrtc_loopback tessaly_features_ai Qt6::Test
  LABELS integration)
