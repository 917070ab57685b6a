# Tests of the update prompt and the connection status banner.
tessaly_add_test(features_home_overlays_view_tests GUI
  SOURCES
    home/overlays/app_update_prompt_decision_test.cpp
    home/overlays/app_update_prompt_view_test.cpp
    home/overlays/connection_status_banner_view_test.cpp
    home/overlays/overlay_scene.h
  LIBS app tessaly_test_qml tessaly_test_stub_http Qt6::Test)

