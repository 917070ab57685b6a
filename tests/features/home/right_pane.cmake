# Tests of the right detail pane: its rules, its views over stand-in
# controllers, and its controller over the development homeserver with a
# matrix-nio peer.
tessaly_add_test(features_home_right_pane_tests
  SOURCES
    home/right_pane_rules_test.cpp
  LIBS tessaly_features_home tessaly_features_chat tessaly_shared_widgets)

tessaly_add_test(features_home_right_pane_view_tests GUI
  SOURCES
    home/right_pane_view_test.cpp
  LIBS app tessaly_test_qml Qt6::Test)

tessaly_add_test(features_home_right_pane_devserver_tests GUI
  SOURCES
    home/right_pane_devserver_test.cpp
    ../core/rooms/room_service_fixture.h
  LIBS tessaly_features_home tessaly_features_chat tessaly_shared_widgets tessaly_test_homeserver
    tessaly_test_nio_peer tessaly_test_process Qt6::Test
  LABELS integration)
add_dependencies(features_home_right_pane_devserver_tests devserver)
