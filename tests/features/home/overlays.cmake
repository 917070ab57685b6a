# Tests of the update prompt, the connection status banner and the in-app notification banner.
tessaly_add_test(features_home_overlays_view_tests GUI
  SOURCES
    home/overlays/app_update_prompt_decision_test.cpp
    home/overlays/app_update_prompt_view_test.cpp
    home/overlays/connection_status_banner_view_test.cpp
    home/overlays/in_app_notification_banner_view_test.cpp
    home/overlays/overlay_scene.h
  LIBS app tessaly_test_qml tessaly_test_stub_http Qt6::Test)

# The overlays of a signed-in session: the banner while its devserver is
# stopped and started again, the prompt during a call.
tessaly_add_test(features_home_overlays_devserver_tests GUI
  SOURCES
    home/overlays/app_update_prompt_call_devserver_test.cpp
    home/overlays/connection_status_banner_devserver_test.cpp
    home/overlays/new_device_alert_devserver_test.cpp
    home/overlays/overlay_scene.h
    home/overlays/signed_in_overlay_fixture.h
  LIBS app tessaly_test_qml tessaly_test_process tessaly_test_stub_http tessaly_test_matrix_clients Qt6::Test
  LABELS integration)
add_dependencies(features_home_overlays_devserver_tests devserver)
target_compile_definitions(features_home_overlays_devserver_tests PRIVATE
  TESSALY_DEVSERVER_PATH="$<TARGET_FILE:devserver>")
